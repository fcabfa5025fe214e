/*
 * Compares two heights with the water surface each frame: the camera's picks the fog and light,
 * the player's picks ground or swim controls. Start saves the scene's own look before the first
 * tint, because later frames restore it from those fields. Update only requests a change of
 * controls; two routines carry it out after a wait. They share onEnter, which keeps them from
 * overlapping, while onUnderwater tells Update which crossing to look for next.
 */
#include "movement/UnderwaterC.h"

#include "engine/physics/CharacterController.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/AttackState.h"
#include "movement/CharacterMotorC.h"
#include "movement/PlayerAnimationC.h"
#include "movement/PlayerInputControllerC.h"
#include "movement/PlayerMecanimAnimationC.h"
#include "movement/UnderwaterControllerC.h"

namespace game {

namespace {
constexpr float kExitPushSpeed = 6.0f;  // units per second up, out of the water
// At 6 units per second this lifts the player about 1.2 units, more than the 0.55 between the
// default exit and dive lines, so the push alone can carry a swimmer clear of the dive line.
constexpr float kExitPushSeconds = 0.2f;
constexpr float kSwimExitBand = 0.7f;  // the swimmer's surface band reaches this far below the exit line

engine::Color ToColor(const glm::vec4& c) {
    return {c.x, c.y, c.z, c.w};
}
glm::vec4 ToVec(const engine::Color& c) {
    return {c.r, c.g, c.b, c.a};
}
}  // namespace

void UnderwaterC::Describe(engine::TypeBuilder<UnderwaterC>& t) {
    t.Field("surface", &UnderwaterC::surface)
        .Field("surfaceEnterPlus", &UnderwaterC::surfaceEnterPlus)
        .Field("surfaceExitPlus", &UnderwaterC::surfaceExitPlus)
        .Field("fogDensity", &UnderwaterC::fogDensity)
        .Field("fogColor", &UnderwaterC::fogColor)
        .Field("divingTime", &UnderwaterC::divingTime)
        .Field("hitEffect", &UnderwaterC::hitEffect)
        .Field("defaultFog", &UnderwaterC::defaultFog)
        .Field("defaultFogColor", &UnderwaterC::defaultFogColor)
        .Field("defaultFogDensity", &UnderwaterC::defaultFogDensity)
        .Field("defaultLightColor", &UnderwaterC::defaultLightColor)
        .Field("defaultLightIntensity", &UnderwaterC::defaultLightIntensity)
        .Field("mainLight", &UnderwaterC::mainLight)
        .Field("underWaterLightColor", &UnderwaterC::underWaterLightColor)
        .Field("underWaterIntensity", &UnderwaterC::underWaterIntensity)
        .Field("cannotAttack", &UnderwaterC::cannotAttack)
        .Field("onEnter", &UnderwaterC::onEnter)
        .Field("onUnderwater", &UnderwaterC::onUnderwater)
        .Field("mainCam", &UnderwaterC::mainCam)
        .Field("player", &UnderwaterC::player)
        .Field("jumping", &UnderwaterC::jumping)
        .Method("ActivateWaterController", &UnderwaterC::ActivateWaterController)
        .Method("ActivateGroundController", &UnderwaterC::ActivateGroundController);
}

float UnderwaterC::SurfaceHeight() const {
    return (surface ? surface->transform() : transform()).position().y;
}

void UnderwaterC::Start() {
    if (!mainCam) mainCam = world().FindWithTag("MainCamera");
    if (!surface) surface = &gameObject();
    if (const engine::Graphics* graphics = world().Get<engine::Graphics>()) {
        const engine::Environment& env = graphics->environment();
        defaultFog = env.fog;
        defaultFogColor = ToColor(env.fogColor);
        defaultFogDensity = env.fogDensity;
    }
    if (const engine::Light* light = mainLight ? mainLight->GetComponent<engine::Light>() : nullptr) {
        defaultLightColor = light->color;
        defaultLightIntensity = light->intensity;
    }
}

void UnderwaterC::Tint() {
    // With no camera the view counts as above water. The settings below are written every frame,
    // so a change made to them elsewhere lasts only until the next update; the look above water is
    // changed through the default fields.
    const bool under = mainCam && mainCam->transform().position().y < SurfaceHeight();
    if (engine::Graphics* graphics = world().Get<engine::Graphics>()) {
        engine::Environment& env = graphics->environment();
        env.fog = under ? true : defaultFog;
        env.fogColor = ToVec(under ? fogColor : defaultFogColor);
        env.fogDensity = under ? fogDensity : defaultFogDensity;
    }
    if (engine::Light* light = mainLight ? mainLight->GetComponent<engine::Light>() : nullptr) {
        light->color = under ? underWaterLightColor : defaultLightColor;
        light->intensity = under ? underWaterIntensity : defaultLightIntensity;
    }
}

void UnderwaterC::Update() {
    if (!mainCam) mainCam = world().FindWithTag("MainCamera");
    Tint();
    if (!player) {
        player = world().FindWithTag("Player");
        // The height checks wait for the next frame, whether or not a player was found.
        return;
    }
    const float s = SurfaceHeight();
    const float height = player->transform().position().y;
    // Comes before the height checks and their returns, so the push continues on each frame while
    // ActivateGroundController waits.
    if (jumping)
        if (auto* controller = player->GetComponent<engine::CharacterController>())
            controller->Move(engine::vec3(0, kExitPushSpeed * world().time().deltaTime, 0));
    // With the surface at 10 and the default offsets, a walker below 9.6 starts to dive and a
    // swimmer above 9.05 starts to leave. Both tests hold between those heights, so onUnderwater
    // decides which one applies.
    if (height < s - surfaceEnterPlus && !onUnderwater) {
        if (hitEffect) world().Instantiate(hitEffect, player->transform().position(), player->transform().rotation());
        StartRoutine("ActivateWaterController");
        return;
    }
    if (!onUnderwater) return;
    if (height > s - surfaceExitPlus) StartRoutine("ActivateGroundController");
}

// Returns the part whether it was switched on or off, so null means the player has none; the
// routines use that to choose between clip and state-machine animation.
template <class T>
T* UnderwaterC::SetPlayerPart(bool enabled) {
    T* part = player ? player->GetComponent<T>() : nullptr;
    if (part) part->SetEnabled(enabled);
    return part;
}

engine::Routine UnderwaterC::ActivateWaterController() {
    // Update asks again on every frame until onUnderwater is set, so requests made during the wait
    // end here.
    if (onEnter) co_return;
    if (!player || !player->GetComponent<UnderwaterControllerC>()) {
        // Without a swim controller the ground controls stay on; the flag only stops further
        // requests until the player rises past the exit line.
        onUnderwater = true;
        co_return;
    }
    onEnter = true;
    co_await engine::WaitSeconds(divingTime);
    onEnter = false;
    if (!player) co_return;  // the player went during the dive; the next one starts afresh
    SetPlayerPart<PlayerInputControllerC>(false);
    SetPlayerPart<CharacterMotorC>(false);
    UnderwaterControllerC* swim = SetPlayerPart<UnderwaterControllerC>(true);
    if (!SetPlayerPart<PlayerAnimationC>(false)) {
        SetPlayerPart<PlayerMecanimAnimationC>(false);
        swim->MecanimEnterWater();
    }
    // With the surface at 10 and the default offset this is 10 − 0.95 − 0.7 = 8.35, against an
    // exit line at 9.05.
    swim->surfaceExit = SurfaceHeight() - surfaceExitPlus - kSwimExitBand;
    AttackState* attack = player->GetComponent<AttackState>();
    if (cannotAttack && attack) attack->SetFreeze(true);
    onUnderwater = true;
}

engine::Routine UnderwaterC::ActivateGroundController() {
    if (onEnter) co_return;
    UnderwaterControllerC* swim = player ? player->GetComponent<UnderwaterControllerC>() : nullptr;
    // The swim controls are not running, so there is nothing to push or switch back and only the
    // flag is cleared.
    if (!swim || !swim->enabled()) {
        onUnderwater = false;
        co_return;
    }
    // onUnderwater stays true during the push, so Update cannot start a new dive while the player
    // is still below the dive line.
    jumping = true;
    onEnter = true;
    co_await engine::WaitSeconds(kExitPushSeconds);
    jumping = false;
    onEnter = false;
    if (!player) co_return;
    SetPlayerPart<PlayerInputControllerC>(true);
    if (!SetPlayerPart<PlayerAnimationC>(true)) {
        SetPlayerPart<PlayerMecanimAnimationC>(true);
        // Looked up again because the component may have gone during the wait.
        if (auto* s = player->GetComponent<UnderwaterControllerC>()) s->MecanimExitWater();
    }
    SetPlayerPart<CharacterMotorC>(true);
    SetPlayerPart<UnderwaterControllerC>(false);
    if (AttackState* attack = player->GetComponent<AttackState>()) attack->SetFreeze(false);
    onUnderwater = false;
}

}  // namespace game
