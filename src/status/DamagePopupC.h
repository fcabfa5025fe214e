#pragma once
// DamagePopupC: the floating text over a character that was hit. A carrier spawns a copy of the
// popup template at the target and sets `damage`; the text rises for `duration` seconds and the
// popup then removes itself.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class DamagePopupC : public engine::Component {
public:
    engine::vec3 targetScreenPosition{0};  // screen position of the last drawing pass
    std::string damage;                    // the text shown
    float duration = 0.5f;
    int glide = 50;  // upward offset in pixels; grows while the popup lives

    /// Spawns a copy of the popup template `popup` at `position` showing `text`; null (with a log
    /// line from the engine) when the template is not set.
    static DamagePopupC* Show(engine::World& world, const engine::Prefab& popup, engine::vec3 position,
                              engine::quat rotation, std::string text);

    void Start() override;

    static void Describe(engine::TypeBuilder<DamagePopupC>& t);

private:
    engine::Routine Rise();
};

}  // namespace game
