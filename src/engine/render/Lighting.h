#pragma once

#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace engine {

/// How fog thickens with distance d from the camera (the fraction of surface colour kept is f).
enum class FogMode : std::uint8_t {
    Linear,              ///< f = (end - d) / (end - start)
    Exponential,         ///< f = exp(-density * d)
    ExponentialSquared,  ///< f = exp(-(density * d)^2)
};

/// Scene-wide ambient light and fog.
struct Environment {
    glm::vec4 ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    bool fog = false;
    FogMode fogMode = FogMode::ExponentialSquared;
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    float fogDensity = 0.01f;       ///< exponential modes
    float fogStartDistance = 0.0f;  ///< linear mode
    float fogEndDistance = 300.0f;  ///< linear mode
};

/// The scene's one directional light. Lit materials receive colour * intensity * max(0, N . L),
/// with L pointing towards the light (against `direction`).
struct DirectionalLight {
    bool enabled = false;
    glm::vec3 direction{0.0f, -1.0f, 0.0f};  ///< the way the light travels, unit length
    glm::vec4 color{1.0f};
    float intensity = 1.0f;
};

/// Everything a camera pass needs about light and fog.
struct SceneLighting {
    Environment environment;
    DirectionalLight sun;
};

}  // namespace engine
