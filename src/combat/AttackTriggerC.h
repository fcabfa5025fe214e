#pragma once
// AttackTriggerC: the player's attack controller. It turns the attack and skill buttons into
// timed sequences: combos of swings, each playing a clip and spawning one damage carrier at the
// attack point, and skills from three slots, each paying mana, playing a cast clip, waiting its
// cast time and spawning its own carrier. It also sets the player up on entering the scene
// (tag, camera, attack point), keeps the attack point aimed where the camera looks, pushes the
// player back on a flinch, lets the keys 1, 2 and 3 choose the active slot, and draws the aim
// mark. Its slot and buff icons (the pictures are its fields) are drawn by the HUD's AttackIconsC.
//
// Set-up: the player's own parts (tag, model, attack values, clip layers, attack point) in
// Awake, so the other components of the player find them from their first frame; the scene
// look-ups (replacing every "MainCamera" with a copy of `MaincamPrefab`, the minimap camera) in
// Start, once every object of the scene is live. Without a camera template the scene keeps its
// camera.
//
// Timing, with the defaults (atkDelay1 0.1 s, attackSpeed 0.15 s): a swing's carrier spawns
// 0.1 s after the request, and the next swing may start 0.15 s later, so requests as fast as
// allowed hit at 0.1, 0.35 and 0.6 s. A request more than 0.5 s after `nextFire` starts the
// combo again. After the last swing of a combo, requests are refused (`atkDelay`) for that
// swing clip's length — in both animation modes: the clip is at hand either way, so the state
// machine path uses the same length instead of anything the animator reports.
//
// Everything is refused while the game is paused (time scale 0), while this controller or the
// player's status is frozen; the per-frame work also stops while the game-wide freeze flags are
// set. `isCasting` and `nextFire` are set before a sequence first waits, so two requests in one
// frame start at most one sequence.

#include <vector>

#include "combat/AttackTypes.h"
#include "combat/SkillSetting.h"
#include "common/ClipPlayback.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "movement/AttackState.h"

namespace engine {
class AudioSource;
class CharacterController;
}  // namespace engine

namespace game {

class ARPGcameraC;
class BulletStatusC;
class CharacterMotorC;
class StatusC;

/// The player's voices.
struct AtkSound {
    /// One voice per swing index; a weapon whose carrier template is "BowArrowC" uses entry 5.
    std::vector<engine::Asset<engine::AudioClip>> attackComboVoice = std::vector<engine::Asset<engine::AudioClip>>(4);
    engine::Asset<engine::AudioClip> magicCastVoice;
    engine::Asset<engine::AudioClip> hurtVoice;

    static void Describe(engine::TypeBuilder<AtkSound>& t);
};

class AttackTriggerC : public AttackState {
public:
    engine::ObjectRef mainModel;        // carries the clip-based Animation; defaults to the own object
    engine::ObjectRef attackPoint;      // where carriers spawn; aimed every frame
    engine::ObjectRef cameraZoomPoint;  // camera target in Raycast aiming
    engine::Prefab attackPrefab;        // the carrier of every swing (set by the equipped weapon)
    bool useMecanim = false;
    whileAtk whileAttack = whileAtk::MeleeFwd;
    AimType aimingType = AimType::Normal;
    bool atkDelay = false;  // the pause after the last swing of a combo
    bool freeze = false;    // no attacks, aiming or keys (no attack point; swimming)
    int skillIconSize = 80;
    float attackSpeed = 0.15f;  // seconds from a swing's hit to the earliest next swing
    float nextFire = 0;         // game time before which nothing may start
    float atkDelay1 = 0.1f;     // seconds from a swing's start to its carrier
    std::vector<Clip> attackCombo = std::vector<Clip>(3);
    float attackAnimationSpeed = 1.0f;
    std::vector<SkillSetting> skill = std::vector<SkillSetting>(3);
    Clip hurt;
    bool meleefwd = false;  // pushed forward this frame
    bool isCasting = false;
    int c = 0;         // index of the next swing
    int conCombo = 0;  // accepted swing requests not yet released
    engine::ObjectRef Maincam;
    engine::Prefab MaincamPrefab;
    engine::Prefab attackPointPrefab;
    int str = 0;
    int matk = 0;
    engine::Asset<engine::Texture> aimIcon;
    int aimIconSize = 40;
    bool flinch = false;
    int skillEquip = 0;  // the active slot
    engine::vec3 knock{0};
    AtkSound sound;
    engine::ObjectRef pet;
    engine::ObjectRef castEff;
    engine::Asset<engine::Texture> braveIcon;
    engine::Asset<engine::Texture> barrierIcon;
    engine::Asset<engine::Texture> faithIcon;
    engine::Asset<engine::Texture> magicBarrierIcon;
    bool drawGUI = true;
    bool mobileMode = false;  // set at setup: attacks start only through TriggerAttack / TriggerSkill
    engine::vec2 nativeSize{640, 480};

    /// Requests one swing of the combo.
    void TriggerAttack();
    /// Requests the skill in slot `sk` (0, 1 or 2).
    void TriggerSkill(int sk);
    /// A hit asks the player to flinch away along `dir` (unit, attacker to player).
    void Flinch(engine::vec3 dir);
    /// The equipped weapon's movement during a swing: 1 Immobile, 2 WalkFree, else MeleeFwd.
    void WhileAttackSet(int watk);
    /// Turns the attack point toward what the centre of the view looks at (Raycast aiming).
    void Aiming();

    engine::Routine AttackCombo();
    engine::Routine MeleeDash();
    engine::Routine MagicSkill(int skillID);
    engine::Routine KnockBack();

    /// The mana a skill of `manaCost` costs after the equipment's reduction.
    int SkillCost(int manaCost) const;

    // What movement and the camera see (AttackState).
    bool UsesMecanim() const override { return useMecanim; }
    void SetUseMecanim(bool on) override { useMecanim = on; }
    engine::GameObject* MainModel() const override { return mainModel; }
    bool Casting() const override { return isCasting; }
    bool Flinching() const override { return flinch; }
    bool RaycastAiming() const override { return aimingType == AimType::Raycast; }
    void SetRaycastAiming(bool on) override { aimingType = on ? AimType::Raycast : AimType::Normal; }
    engine::GameObject* CameraZoomPoint() const override { return cameraZoomPoint; }
    engine::GameObject* MainCamera() const override { return Maincam; }
    void SetFreeze(bool on) override { freeze = on; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<AttackTriggerC>& t);

private:
    /// Nothing stops a request: not frozen, not in the combo's pause, not paused.
    bool AcceptsRequests();
    void SetUpCamera();
    void RefreshAttack();
    void SetControl(bool on);
    void StartMovement(whileAtk mode, bool slideUntilDone);
    void PlayVoice();
    void PlaySwing(const Clip& clip);
    /// Spawns `carrier` at the attack point and gives it the player's attack.
    BulletStatusC* Shoot(const engine::Prefab& carrier);

    StatusC* Status();
    CharacterMotorC* Motor();
    engine::CharacterController* Controller();
    engine::AudioSource* Voice();
    ARPGcameraC* CameraRig() const;
    engine::GameObject* Model() const;

    engine::Ref<StatusC> status_;
    engine::Ref<CharacterMotorC> motor_;
    engine::Ref<engine::CharacterController> controller_;
    engine::Ref<engine::AudioSource> voice_;
    bool setUpCut_ = false;  // the set-up stopped at the missing attack point
};

}  // namespace game
