#pragma once
// GateC: a gate that opens only once the player has collected its two keys (PickupKeyC).
//
// Walking into the gate's volume with fewer than two keys shows the locked message (two lines of
// text over a window image, pausing nothing); pressing "Fire1" or walking in again hides it.
// Walking in with two or more keys raises event variable 0 to 5 and moves `mainGate` at
// (moveX, moveY, moveZ) units per second for `duration` seconds. The key count and the movement
// belong to the scene and are not saved; the event variable is.
//
// The prompt (`button`) stays on screen while the player stands in the volume with no message
// shown and the gate not yet open. (The arrival flag `enter` cannot drive it: the gate's update
// consumes an arrival in the same frame, before the GUI pass.)

#include <string>

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class GateC : public engine::Component {
public:
    engine::ObjectRef mainGate;
    engine::Asset<engine::Texture> button;
    engine::Asset<engine::Texture> textWindow;
    std::string text = "Text Here";
    std::string text2 = "Text Here";
    int key = 0;
    float moveX = 0;
    float moveY = 5;
    float moveZ = 0;
    float duration = 3;
    bool move = false;
    bool talking = false;
    bool enter = false;
    bool complete = false;
    float wait = 0;
    engine::GuiStyle textStyle;
    engine::vec2 nativeSize{640, 480};

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<GateC>& t);

private:
    bool playerInside_ = false;
};

}  // namespace game
