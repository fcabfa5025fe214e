#pragma once
// KillNoticeC: the message of a defeated monster. It sits on the monster's death body beside the
// experience pickup (GainEXPC) and, when the body appears and there is a player to reward, shows
// a popup with the experience gained ("+20 EXP") over the body.

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class KillNoticeC : public engine::Component {
public:
    engine::Prefab popup;  // a popup template (PopupText)
    float height = 1.6f;   // above the body's origin

    void Start() override;

    static void Describe(engine::TypeBuilder<KillNoticeC>& t);
};

}  // namespace game
