#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
std::span<const EnumEntry> DescribeEnum(LightType);

/// A light. The renderer lights the scene with one directional light, shining along its
/// object's forward: the first enabled directional light. Spot and point lights are kept (their
/// fields can be read and written) but do not light anything. The kind is `lightType` because
/// "type" names the component class in content.
class Light : public Component {
public:
    LightType lightType = LightType::Directional;
    Color color;
    float intensity = 1.0f;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Light>& t) {
        t.Field("lightType", &Light::lightType).Field("color", &Light::color).Field("intensity", &Light::intensity);
    }
};

}  // namespace engine
