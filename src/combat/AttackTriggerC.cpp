/*
 * Runs the player's swings and skills as coroutines that share a few flags with the frame update.
 * A request passes AcceptsRequests, the nextFire time and isCasting, then starts AttackCombo or
 * MagicSkill, which refreshes the attack values, takes steering away if the movement mode asks for
 * it, plays a clip, waits and calls Shoot. The routines move nothing themselves: they raise
 * meleefwd or flinch, and Update pushes the character while the flag is up. Update also turns the
 * attack point, so a carrier leaves along the latest aim. Awake settles the model and attack
 * point, and Start then reads the outcome from setUpCut_.
 */
#include "combat/AttackTriggerC.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "combat/BulletStatusC.h"
#include "common/GameState.h"
#include "common/LinkedField.h"
#include "common/WindowPause.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"
#include "movement/CharacterMotorC.h"
#include "movement/MinimapCameraC.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "status/StatusC.h"

namespace game {

namespace {

constexpr int kSwingLayer = 15;
constexpr int kCastLayer = 16;
constexpr float kComboResetTime = 0.5f;  // a request later than this after nextFire starts afresh
constexpr float kDashTime = 0.2f;
constexpr float kDashSpeed = 5.0f;  // a swing's dash covers 1 unit
constexpr float kKnockBackTime = 0.2f;
constexpr float kKnockBackSpeed = 6.0f;  // a knock-back covers 1.2 units
constexpr std::size_t kBowVoice = 5;
constexpr const char* kBowCarrier = "BowArrowC";

/// Plays `clip` at once on the model's clip-based animation, on the layer its state has.
void PlayNow(engine::GameObject* model, const Clip& clip) {
    // A missing model, an empty clip or a model without an Animation ends here quietly; so does a
    // clip for which ClipState finds no state.
    auto* animation = model && clip ? model->GetComponent<engine::Animation>() : nullptr;
    if (animation && ClipState(*animation, clip)) animation->Play(clip.name());
}

}  // namespace

void AtkSound::Describe(engine::TypeBuilder<AtkSound>& t) {
    t.Field("attackComboVoice", &AtkSound::attackComboVoice)
        .Field("magicCastVoice", &AtkSound::magicCastVoice)
        .Field("hurtVoice", &AtkSound::hurtVoice);
}

void AttackTriggerC::Describe(engine::TypeBuilder<AttackTriggerC>& t) {
    using C = AttackTriggerC;
    t.Field("mainModel", &C::mainModel)
        .Field("attackPoint", &C::attackPoint)
        .Field("cameraZoomPoint", &C::cameraZoomPoint)
        .Field("attackPrefab", &C::attackPrefab)
        .Field("useMecanim", &C::useMecanim)
        .Field("whileAttack", &C::whileAttack)
        .Field("aimingType", &C::aimingType)
        .Field("atkDelay", &C::atkDelay)
        .Field("freeze", &C::freeze)
        .Field("skillIconSize", &C::skillIconSize)
        .Field("attackSpeed", &C::attackSpeed)
        .Field("nextFire", &C::nextFire)
        .Field("atkDelay1", &C::atkDelay1)
        .Field("attackCombo", &C::attackCombo)
        .Field("attackAnimationSpeed", &C::attackAnimationSpeed)
        .Field("skill", &C::skill)
        .Field("hurt", &C::hurt)
        .Field("meleefwd", &C::meleefwd)
        .Field("isCasting", &C::isCasting)
        .Field("c", &C::c)
        .Field("conCombo", &C::conCombo)
        .Field("Maincam", &C::Maincam)
        .Field("MaincamPrefab", &C::MaincamPrefab)
        .Field("attackPointPrefab", &C::attackPointPrefab)
        .Field("str", &C::str)
        .Field("matk", &C::matk)
        .Field("aimIcon", &C::aimIcon)
        .Field("aimIconSize", &C::aimIconSize)
        .Field("flinch", &C::flinch)
        .Field("skillEquip", &C::skillEquip)
        .Field("knock", &C::knock)
        .Field("sound", &C::sound)
        .Field("pet", &C::pet)
        .Field("castEff", &C::castEff)
        .Field("braveIcon", &C::braveIcon)
        .Field("barrierIcon", &C::barrierIcon)
        .Field("faithIcon", &C::faithIcon)
        .Field("magicBarrierIcon", &C::magicBarrierIcon)
        .Field("drawGUI", &C::drawGUI)
        .Field("mobileMode", &C::mobileMode)
        .Field("nativeSize", &C::nativeSize)
        .Method("TriggerAttack", &C::TriggerAttack)
        .Method("TriggerSkill", &C::TriggerSkill)
        .Method("Flinch", &C::Flinch)
        .Method("WhileAttackSet", &C::WhileAttackSet)
        .Method("Aiming", &C::Aiming)
        .Method("AttackCombo", &C::AttackCombo)
        .Method("MeleeDash", &C::MeleeDash)
        .Method("MagicSkill", &C::MagicSkill)
        .Method("KnockBack", &C::KnockBack)
        .Method("SkillCost", &C::SkillCost);
}

// --- set-up ------------------------------------------------------------------------------------

void AttackTriggerC::Awake() {
    mobileMode = true;
    // The fallback comes before the status is filled in, so StatusC receives the player's own
    // object and not an empty reference.
    if (!mainModel) mainModel = &gameObject();
    if (StatusC* status = Status()) {
        status->mainModel = mainModel;
        status->useMecanim = useMecanim;
    }
    gameObject().SetTag("Player");
    RefreshAttack();
    if (!useMecanim)
        for (const Clip& clip : attackCombo) {
            // The list counts as ended at its first empty entry: with {A, empty, C} only A gets
            // its layer here.
            if (!clip) break;
            SetClipLayer(Model(), clip, kSwingLayer);
        }
    // With neither a point nor a template, carriers have nowhere to spawn, so the controller
    // freezes itself. The early return also skips the hurt clip below, and setUpCut_ tells Start
    // to do only the camera part.
    if (!attackPoint) {
        if (!attackPointPrefab) {
            world().log().Warning("Please assign Attack Point");
            freeze = true;
            setUpCut_ = true;
            return;
        }
        engine::Transform& self = transform();
        attackPoint = world().Instantiate(attackPointPrefab, self.position(), self.rotation(), &self);
    }
    // In clip mode the hurt clip of PlayerAnimationC replaces whatever this component was given,
    // so Flinch plays the same clip that component holds.
    if (!useMecanim)
        if (auto* animation = gameObject().GetComponent<PlayerAnimationC>()) hurt = animation->hurt;
}

void AttackTriggerC::Start() {
    // Done before the setUpCut_ test, so a player without an attack point still gets its camera.
    SetUpCamera();
    if (setUpCut_) return;
    if (aimingType == AimType::Raycast)
        if (ARPGcameraC* camera = CameraRig()) camera->lockOn = true;
    if (engine::GameObject* minimap = world().FindWithTag("Minimap")) {
        // The minimap toggle belongs to the HUD; its camera field is reached by name.
        LinkedField minimapCam;
        minimapCam.Bind(minimap, "MinimapOnOffC", "minimapCam");
        engine::GameObject* cameraObject = minimapCam.ReadObject();
        if (auto* follow = cameraObject ? cameraObject->GetComponent<MinimapCameraC>() : nullptr)
            follow->target = &gameObject();
    }
}

void AttackTriggerC::SetUpCamera() {
    // A scene without a camera template keeps the camera it has.
    if (!MaincamPrefab) return;
    // The old cameras are looked up before the new one is created; the other way round, a copy
    // tagged "MainCamera" would be found and destroyed too.
    for (engine::GameObject* old : world().FindGameObjectsWithTag("MainCamera")) world().Destroy(old);
    engine::Transform& self = transform();
    Maincam = world().Instantiate(MaincamPrefab, self.position(), self.rotation());
    if (ARPGcameraC* camera = CameraRig()) {
        // The zoom point is followed only in Raycast aiming and only if it is set; otherwise the
        // camera follows the player. targetBody is the player in both cases.
        camera->target = cameraZoomPoint && aimingType != AimType::Normal ? cameraZoomPoint.get() : &gameObject();
        camera->targetBody = &gameObject();
    }
}

// --- per frame ---------------------------------------------------------------------------------

void AttackTriggerC::Update() {
    StatusC* status = Status();
    // This gate stands before all the movement below, so the pause after a combo (atkDelay) also
    // holds back pushes, aiming and the slot keys.
    if (freeze || atkDelay || world().time().timeScale == 0 || (status && status->freeze) ||
        GameState::Of(world()).freezeAll || GameState::Of(world()).freezePlayer)
        return;
    const float dt = world().time().deltaTime;
    engine::CharacterController* controller = Controller();
    // A knock-back takes the whole frame: the dash, the aiming and the keys wait until KnockBack
    // lowers the flag. Scaling by dt keeps the distance independent of the frame rate.
    if (flinch) {
        if (controller) controller->Move(knock * kKnockBackSpeed * dt);
        return;
    }
    if (meleefwd && controller) controller->Move(transform().forward() * kDashSpeed * dt);
    // Both ways of aiming need the camera rig. Without one the attack point keeps its last
    // rotation relative to its parent.
    if (ARPGcameraC* camera = CameraRig()) {
        if (aimingType == AimType::Raycast)
            Aiming();
        else if (attackPoint)
            attackPoint->transform().SetRotation(camera->aim);
    }
    const auto* input = world().Get<engine::Input>();
    // isCasting is up during swings as well as casts, so neither the active slot nor the weapon
    // can be changed from here in the middle of a sequence.
    if (!input || isCasting) return;
    constexpr engine::Key kSlotKeys[] = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3};
    for (int i = 0; i < 3; ++i)
        if (input->GetKeyDown(kSlotKeys[i]) && i < static_cast<int>(skill.size()) && skill[i].skillPrefab)
            skillEquip = i;
    // The inventory swaps weapons; it is not required to be there.
    if (input->GetKeyDown(engine::Key::R)) gameObject().SendMessage("SwapWeapon");
}

void AttackTriggerC::Aiming() {
    engine::GameObject* cameraObject = Maincam.get();
    if (!cameraObject || !attackPoint) return;
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    auto* physics = world().Get<engine::Physics>();
    engine::RaycastHit hit;
    if (camera && physics) {
        // Viewport coordinates run from 0 to 1, so 0.5, 0.5 is the centre of the view whatever the
        // resolution.
        const engine::Ray ray = camera->ViewportPointToRay({0.5f, 0.5f, 0.0f});
        if (physics->Raycast(ray.origin, ray.direction, hit)) {
            attackPoint->transform().LookAt(hit.point);
            return;
        }
    }
    // Nothing was hit, or no ray could be cast: the point takes the camera's rotation, so carriers
    // leave parallel to the view.
    attackPoint->transform().SetRotation(cameraObject->transform().rotation());
}

// --- swings ------------------------------------------------------------------------------------

bool AttackTriggerC::AcceptsRequests() {
    // Covers the states that refuse both kinds of request. The callers test nextFire and isCasting
    // themselves.
    const StatusC* status = Status();
    return !freeze && !atkDelay && world().time().timeScale != 0 && !(status && status->freeze);
}

void AttackTriggerC::TriggerAttack() {
    if (!AcceptsRequests()) return;
    const float now = static_cast<float>(world().time().time);
    // With nextFire at 10.0, a request at exactly 10.0 is still refused, one at 10.3 goes on with
    // swing c, and one at 10.6 is past 10.5 and begins again at swing 0.
    if (now <= nextFire || isCasting) return;
    if (now > nextFire + kComboResetTime) c = 0;
    if (attackCombo.empty()) return;
    ++conCombo;
    StartRoutine(AttackCombo(), "AttackCombo");
}

engine::Routine AttackTriggerC::AttackCombo() {
    if (attackCombo.empty()) co_return;
    // c outlives the routine, so a weapon with a shorter combo can leave it past the end; it is
    // brought back before it is used as an index.
    if (c >= static_cast<int>(attackCombo.size())) c = 0;
    float pause = 0;
    if (!attackCombo[c]) {
        world().log().Warning("Please assign attack animation in Attack Combo");
        co_return;
    }
    RefreshAttack();
    isCasting = true;
    StartMovement(whileAttack, false);
    PlayVoice();
    // Each pass uses up one accepted request. TriggerAttack accepts none while isCasting is up, so
    // a single request gives a single swing, and c carries the place in the combo over to the next
    // run.
    while (conCombo >= 1) {
        // The equipped weapon may have replaced the combo during the last wait.
        if (attackCombo.empty()) break;
        if (c >= static_cast<int>(attackCombo.size())) c = 0;
        PlaySwing(attackCombo[c]);
        // Read before the wait: afterwards attackCombo may belong to another weapon, and the pause
        // has to match the clip that was played.
        pause = ClipLength(attackCombo[c]);
        co_await engine::WaitSeconds(atkDelay1);
        ++c;
        // Counted from the hit, not from the start of the swing. With the defaults, a swing begun
        // at 2.0 hits at about 2.1 and sets nextFire to about 2.25.
        nextFire = static_cast<float>(world().time().time) + attackSpeed;
        BulletStatusC* carrier = Shoot(attackPrefab);
        --conCombo;
        // Shoot may return null, hence the carrier test. The life drain is added, so an amount the
        // carrier already has is kept.
        if (StatusC* status = Status(); carrier && status && status->hiddenStatus.drainTouch > 0)
            carrier->drainHp += status->hiddenStatus.drainTouch;
        // With three clips, c becomes 1 and 2 after the first two swings and takes the short wait.
        // The third makes it 3, which resets it to 0 and holds off requests for that clip's
        // length.
        if (c < static_cast<int>(attackCombo.size())) {
            co_await engine::WaitSeconds(attackSpeed);
        } else {
            c = 0;
            atkDelay = true;
            co_await engine::WaitSeconds(pause);
            atkDelay = false;
        }
    }
    isCasting = false;
    // Reached by every run that took steering away, including one that left the loop because the
    // combo became empty.
    SetControl(true);
}

// Only times the flag; the movement happens in Update, so frames in which Update returns early
// shorten the dash.
engine::Routine AttackTriggerC::MeleeDash() {
    meleefwd = true;
    co_await engine::WaitSeconds(kDashTime);
    meleefwd = false;
}

void AttackTriggerC::PlaySwing(const Clip& clip) {
    // The state machine is given only the clip's name, so attackAnimationSpeed has an effect in
    // clip mode alone.
    if (useMecanim) {
        if (auto* animator = gameObject().GetComponent<PlayerMecanimAnimationC>())
            animator->AttackAnimation(clip.name());
        return;
    }
    SetClipSpeed(Model(), clip, attackAnimationSpeed);
    PlayOnLayer(Model(), clip, kSwingLayer);
}

void AttackTriggerC::PlayVoice() {
    const auto& voices = sound.attackComboVoice;
    // The swing's own entry must be set even for the bow, which then plays entry 5 instead. That
    // needs a list of at least six entries; the default of four leads to the warning below.
    if (c < 0 || c >= static_cast<int>(voices.size()) || !voices[c]) return;
    const std::size_t index = attackPrefab.name() == kBowCarrier ? kBowVoice : static_cast<std::size_t>(c);
    if (index >= voices.size()) {
        world().log().Warning("AttackTriggerC: the bow's voice needs entry 5 of attackComboVoice");
        return;
    }
    if (engine::AudioSource* source = Voice(); source && voices[index]) source->PlayOneShot(voices[index]);
}

// --- skills ------------------------------------------------------------------------------------

void AttackTriggerC::TriggerSkill(int sk) {
    if (!AcceptsRequests()) return;
    const float now = static_cast<float>(world().time().time);
    // Swings and skills share nextFire and isCasting, so neither kind can start during the other.
    if (now <= nextFire || isCasting) return;
    if (sk < 0 || sk >= static_cast<int>(skill.size())) {
        world().log().Warning("AttackTriggerC: there is no skill slot " + std::to_string(sk));
        return;
    }
    // An empty slot is a normal state and is ignored quietly, unlike an index outside the list,
    // which is logged.
    if (skill[sk].skillPrefab) StartRoutine(MagicSkill(sk), "MagicSkill");
}

int AttackTriggerC::SkillCost(int manaCost) const {
    const StatusC* status = gameObject().GetComponent<StatusC>();
    const int reduce = status ? status->hiddenStatus.mpReduce : 0;
    if (reduce <= 0) return manaCost;
    // Rounds down: a cost of 30 with a reduction of 25 gives 75 * 30 / 100 = 22. A reduction of
    // 100 or more makes the skill free and never negative, and the 64-bit product cannot overflow.
    return static_cast<int>(std::int64_t{std::max(0, 100 - reduce)} * manaCost / 100);
}

engine::Routine AttackTriggerC::MagicSkill(int skillID) {
    if (skillID < 0 || skillID >= static_cast<int>(skill.size())) co_return;
    // A copy: the slot may be reassigned while the cast runs.
    const SkillSetting s = skill[skillID];
    // Casting breaks the combo: the next swing starts with the first clip, even if this cast then
    // stops for lack of mana.
    c = 0;
    StatusC* status = Status();
    if (!status) {
        world().log().Error(gameObject().name() + ".AttackTriggerC: skills need the player's StatusC");
        co_return;
    }
    const int cost = SkillCost(s.manaCost);
    if (status->mana < cost) co_return;
    if (!s.sendMsg.empty()) gameObject().SendMessage(s.sendMsg);
    status->mana -= cost;
    if (!s.skillAnimation) {
        world().log().Warning("Please assign skill animation in Skill Animation");
        co_return;
    }
    RefreshAttack();
    if (status->silence) co_return;
    if (sound.magicCastVoice)
        if (engine::AudioSource* source = Voice()) {
            source->clip = sound.magicCastVoice;
            source->Play();
        }
    isCasting = true;
    // A forward push in a cast has no fixed length: meleefwd stays up until the end of this
    // routine, not for the time of MeleeDash.
    StartMovement(s.whileAttack, true);
    if (useMecanim) {
        if (auto* animator = gameObject().GetComponent<PlayerMecanimAnimationC>())
            animator->AttackAnimation(s.skillAnimation.name());
    } else {
        PlayOnLayer(Model(), s.skillAnimation, kCastLayer);
    }
    if (s.castEffect) {
        engine::Transform& self = transform();
        castEff = world().Instantiate(s.castEffect, self.position(), self.rotation(), &self);
    }
    // Measured from the start of the cast, while isCasting lasts for both waits. With a castTime
    // of 0.5 and a skillDelay of 0.3, nextFire passes at 0.3 but new requests are refused until
    // 0.8.
    nextFire = static_cast<float>(world().time().time) + s.skillDelay;
    if (ARPGcameraC* camera = CameraRig()) camera->lockOn = true;
    co_await engine::WaitSeconds(s.castTime);
    // The rig is looked up again because the camera may have changed during the wait. Raycast
    // aiming keeps the lock that Start set; only Normal aiming releases it.
    if (ARPGcameraC* camera = CameraRig(); camera && aimingType == AimType::Normal) camera->lockOn = false;
    if (castEff) world().Destroy(castEff.get());
    // Spawns from where the attack point is and faces now, after the cast time, but with the
    // attack values read when the cast began.
    Shoot(s.skillPrefab);
    co_await engine::WaitSeconds(s.skillDelay);
    // Cleared whatever the movement mode was; after a MeleeFwd cast nothing else here would stop
    // the push.
    meleefwd = false;
    isCasting = false;
    SetControl(true);
}

// --- flinch ------------------------------------------------------------------------------------

void AttackTriggerC::Flinch(engine::vec3 dir) {
    const StatusC* status = Status();
    if (sound.hurtVoice && status && status->health > 0)
        if (engine::AudioSource* source = Voice()) source->PlayOneShot(sound.hurtVoice);
    // Tested after the voice, so a hit on a player held by the game-wide flag is heard but does
    // not push.
    if (GameState::Of(world()).freezePlayer) return;
    // Set before KnockBack raises flinch, because Update moves along knock as soon as it sees that
    // flag.
    knock = dir;
    SetControl(false);
    StartRoutine(KnockBack(), "KnockBack");
    if (!useMecanim && hurt) PlayNow(Model(), hurt);
    SetControl(true);
}

engine::Routine AttackTriggerC::KnockBack() {
    flinch = true;
    co_await engine::WaitSeconds(kKnockBackTime);
    flinch = false;
}

void AttackTriggerC::WhileAttackSet(int watk) {
    whileAttack = watk == 1 ? whileAtk::Immobile : watk == 2 ? whileAtk::WalkFree : whileAtk::MeleeFwd;
}

// --- drawing -----------------------------------------------------------------------------------

void AttackTriggerC::OnGUI() {
    auto* gui = world().Get<engine::Gui>();
    if (!gui) return;
    // From here on positions are in nativeSize units, 640 by 480 by default, so the marks keep
    // their place at other resolutions.
    gui->ScaleToScreen(nativeSize);
    const float w = nativeSize.x, h = nativeSize.y;
    // An open window pauses the game and sits in the middle of the screen: no aim mark over it.
    if (GamePaused(world())) return;
    if (aimingType == AimType::Normal) {
        // With the defaults the mark covers 304 to 344 across and 150 to 190 down, above the
        // middle of the screen.
        const float size = static_cast<float>(aimIconSize);
        gui->DrawTexture({w / 2 - 16, h / 2 - 90, size, size}, aimIcon);
    } else {
        // A fixed 40 by 40 mark centred on 320, 240 by default, the same point through which
        // Aiming casts its ray.
        gui->DrawTexture({w / 2 - 20, h / 2 - 20, 40, 40}, aimIcon);
    }
}

// --- helpers -----------------------------------------------------------------------------------

void AttackTriggerC::RefreshAttack() {
    // Called at set-up and at the start of each sequence, so changed equipment counts from the
    // next one. Without a StatusC the last values stay.
    if (const StatusC* status = Status()) {
        str = status->addAtk;
        matk = status->addMatk;
    }
}

void AttackTriggerC::SetControl(bool on) {
    if (CharacterMotorC* motor = Motor()) motor->canControl = on;
}

void AttackTriggerC::StartMovement(whileAtk mode, bool slideUntilDone) {
    switch (mode) {
        case whileAtk::MeleeFwd:
            SetControl(false);
            if (slideUntilDone)
                meleefwd = true;
            else
                StartRoutine(MeleeDash(), "MeleeDash");
            break;
        case whileAtk::Immobile:
            SetControl(false);
            break;
        // Leaves canControl as it is, so the player can go on steering through the swing or cast.
        case whileAtk::WalkFree:
            break;
    }
}

BulletStatusC* AttackTriggerC::Shoot(const engine::Prefab& carrier) {
    if (!attackPoint) return nullptr;
    const engine::Transform& at = attackPoint->transform();
    engine::GameObject* shot = world().Instantiate(carrier, at.position(), at.rotation());
    if (!shot) return nullptr;
    auto* bullet = shot->GetComponent<BulletStatusC>();
    if (!bullet) {
        world().log().Error("AttackTriggerC: the template \"" + carrier.name() + "\" carries no BulletStatusC");
        return nullptr;
    }
    // Passing the player as shooter lets the carrier trace its hits back; the tag tells whose side
    // it is on.
    bullet->Setting(str, matk, "Player", &gameObject());
    return bullet;
}

StatusC* AttackTriggerC::Status() {
    // Looked up on first use and again while the reference is empty, so a component added later is
    // still found. The three getters below work the same way.
    if (!status_) status_ = gameObject().GetComponent<StatusC>();
    return status_.get();
}

CharacterMotorC* AttackTriggerC::Motor() {
    if (!motor_) motor_ = gameObject().GetComponent<CharacterMotorC>();
    return motor_.get();
}

engine::CharacterController* AttackTriggerC::Controller() {
    if (!controller_) controller_ = gameObject().GetComponent<engine::CharacterController>();
    return controller_.get();
}

engine::AudioSource* AttackTriggerC::Voice() {
    if (!voice_) voice_ = gameObject().GetComponent<engine::AudioSource>();
    return voice_.get();
}

// Not cached, since Maincam can be replaced. Null is a normal result, for example when no camera
// was assigned or created, and callers must test for it.
ARPGcameraC* AttackTriggerC::CameraRig() const {
    engine::GameObject* camera = Maincam.get();
    return camera ? camera->GetComponent<ARPGcameraC>() : nullptr;
}

engine::GameObject* AttackTriggerC::Model() const {
    return mainModel ? mainModel.get() : &gameObject();
}

}  // namespace game
