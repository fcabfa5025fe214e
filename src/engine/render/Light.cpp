/*
 * Ties a light's registration with the graphics subsystem to its being enabled, and gives the
 * light kinds their content names.
 */
#include "engine/render/Light.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"

namespace engine {

namespace {
constexpr EnumEntry kLightTypeNames[] = {
    {"Spot", int(LightType::Spot)}, {"Directional", int(LightType::Directional)}, {"Point", int(LightType::Point)}};
}  // namespace

std::span<const EnumEntry> DescribeEnum(LightType) {
    return kLightTypeNames;
}

void Light::OnEnable() {
    // The world may have no graphics subsystem; the light then enables without registering
    // anywhere.
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Register(*this);
}

void Light::OnDisable() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Unregister(*this);
}

}  // namespace engine
