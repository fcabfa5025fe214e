#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/render/Lighting.h"
#include "engine/scene/Component.h"

namespace engine {

std::span<const EnumEntry> DescribeEnum(FogMode);

/// The scene's ambient light and fog, as authored: placed on any object of a scene, it sets the
/// graphics subsystem's environment when it wakes (and again on "Apply"). A scene without one
/// gets the defaults below. Game code that changes the fog at run time (water) changes
/// Graphics::environment(), not this component.
class RenderSettings : public Component {
public:
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;

    /// The values of this component as an environment.
    Environment environment() const;
    /// Makes these values the scene's environment.
    void Apply();

    void Awake() override { Apply(); }

    static void Describe(TypeBuilder<RenderSettings>& t);
};

}  // namespace engine
