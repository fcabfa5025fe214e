#pragma once
// FlyingEnemyC: makes a monster fly. It hovers at its height while its target is away, descends
// when the target comes within `flyDownRange`, lands on the first thing its controller touches,
// and takes off by `flyUpHeight` when the target gets `flyUpRange` away. While it descends, lands
// or climbs it holds the monster's AI (AIsetC::freeze); while hovering the AI walks it
// horizontally at its height. On the ground the character motor gives it gravity; in the air the
// motor is switched off.

#include "ai/AIsetC.h"
#include "ai/CharacterAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class FlyingEnemyC : public engine::Component {
public:
    /// 0 none (hovering or on the ground), 1 descending, 2 ascending.
    int flying = 0;
    bool onGround = false;
    engine::ObjectRef target;
    float distance = 0;
    float flyDownRange = 5.5f;
    float flyUpRange = 8.5f;
    float flyingSpeed = 8.0f;
    float flyUpHeight = 7.0f;
    float landingDelay = 0.4f;
    float currentHeight = 0;
    Clip flyDownAnimation;
    Clip flyUpAnimation;
    Clip landingAnimation;
    engine::ObjectRef mainModel;
    bool useMecanim = false;
    engine::Ref<engine::Animator> animator;
    engine::Ref<AIsetC> ai;

    /// Take-off: motor off, AI held, climb by `flyUpHeight`.
    void FlyUp();
    /// Descent: AI held, sink until the controller touches something.
    void FlyDown();
    /// Touch-down: motor on, landing clip, and after `landingDelay` the AI resumes on the ground.
    engine::Routine Landing();

    void Start() override;
    void Update() override;
    void OnControllerColliderHit(const engine::ControllerColliderHit& hit) override;

    static void Describe(engine::TypeBuilder<FlyingEnemyC>& t);

private:
    void SetMotorEnabled(bool enabled);
    void HoldAi(bool hold);
    bool landing_ = false;  // a Landing routine runs; further touches while sinking do not restart it
};

}  // namespace game
