/*
 * Turns the ambient light and fog stored on a scene component into an environment and hands it to
 * the graphics subsystem. The copy is taken when Apply runs, so later edits to the fields have no
 * effect until it runs again.
 */
#include "engine/render/RenderSettings.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr EnumEntry kFogModeNames[] = {{"Linear", int(FogMode::Linear)},
                                       {"Exponential", int(FogMode::Exponential)},
                                       {"ExponentialSquared", int(FogMode::ExponentialSquared)}};
}  // namespace

// The argument only selects this overload by type; the span refers to a constant array of static
// lifetime, so callers may keep it.
std::span<const EnumEntry> DescribeEnum(FogMode) {
    return kFogModeNames;
}

void RenderSettings::Describe(TypeBuilder<RenderSettings>& t) {
    t.Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogMode", &RenderSettings::fogMode)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity)
        .Field("fogStartDistance", &RenderSettings::fogStartDistance)
        .Field("fogEndDistance", &RenderSettings::fogEndDistance)
        .Method("Apply", &RenderSettings::Apply);
}

Environment RenderSettings::environment() const {
    Environment e;
    e.ambientLight = {ambientLight.r, ambientLight.g, ambientLight.b, ambientLight.a};
    e.fog = fog;
    e.fogMode = fogMode;
    e.fogColor = {fogColor.r, fogColor.g, fogColor.b, fogColor.a};
    e.fogDensity = fogDensity;
    e.fogStartDistance = fogStartDistance;
    e.fogEndDistance = fogEndDistance;
    return e;
}

// Replaces the scene environment as a whole; in a world without a graphics subsystem it does
// nothing.
void RenderSettings::Apply() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->SetSceneEnvironment(environment());
}

}  // namespace engine
