#pragma once
// KeyCounterC: the keys the player holds in this map, on the HUD. `keyText` reads "Keys: N"
// while N is above 0 and is empty otherwise; each key picked up also shows a popup over the
// player ("Key found! Keys: N"; its template may carry the pickup sound). Keys used by a gate
// that opens, or left behind in another map, just leave the count.

#include "engine/gui/Canvas.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class KeyCounterC : public engine::Component {
public:
    engine::Ref<engine::ui::Text> keyText;
    engine::Prefab popup;      // a popup template (PopupText)
    float height = 2.2f;       // above the player's feet
    engine::ObjectRef player;  // the object tagged "Player" when not set

    void Update() override;

    static void Describe(engine::TypeBuilder<KeyCounterC>& t);

private:
    int shown_ = -1;  // the count on show; -1 before the first frame
};

}  // namespace game
