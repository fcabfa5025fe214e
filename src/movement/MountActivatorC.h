#pragma once
// MountActivatorC: on the player. It looks `checkDistance` straight ahead for an object tagged
// "Mount", offers "Press [F] to ride." while one is there, and seats `player` on it when "f" is
// pressed. It does nothing while the player rides.

#include "engine/core/Math.h"
#include "engine/gui/GuiStyle.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class MountActivatorC : public engine::Component {
public:
    float checkDistance = 1.5f;
    /// The rider handed to the mount; defaults to the topmost parent of this object.
    engine::ObjectRef player;
    bool showUi = false;
    engine::GuiStyle textStyle;
    engine::vec2 nativeSize{640, 480};

    /// The forward look: the object hit (its rigid body's object when it has one), or null.
    engine::GameObject* LookAhead();
    /// The key "f": mounts what is straight ahead when it is a mount.
    void Activate();

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<MountActivatorC>& t);
};

}  // namespace game
