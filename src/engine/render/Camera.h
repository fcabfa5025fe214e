#pragma once

#include <span>

#include "engine/core/Math.h"
#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace engine {

std::span<const EnumEntry> DescribeEnum(CameraClearFlags);

/// A camera: draws the scene from its object's pose into a rectangle of the screen. Cameras
/// draw in order of `depth` (lower first), so a minimap camera with a higher depth and a corner
/// `rect` draws over the main view. Without graphics the camera still answers the projection
/// questions below, for a screen of the graphics subsystem's stand-in size.
///
/// Screen points are pixels from the bottom-left corner of the screen; viewport points go from
/// (0, 0) at the bottom-left of the camera's rect to (1, 1) at its top-right; both carry in z the
/// distance in front of the camera in world units.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units
    Rect rect{0, 0, 1, 1};          ///< normalised, origin bottom-left
    /// "Skybox" is accepted and clears to the background colour (there is no sky box).
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    float depth = 0.0f;
    int cullingMask = -1;  ///< bit n set: objects on layer n are drawn

    /// The first enabled camera on an active object tagged "MainCamera", or null.
    static Camera* main(World& world);

    /// This camera as the renderer sees it, posed at its transform.
    CameraView view() const;
    /// The size in pixels of the screen this camera draws on.
    glm::ivec2 screenSize() const;

    vec3 WorldToScreenPoint(vec3 world) const;
    vec3 WorldToViewportPoint(vec3 world) const;
    /// The ray from the near plane through a viewport point (z ignored).
    Ray ViewportPointToRay(vec3 viewport) const;
    /// The ray through a screen point (z ignored), e.g. the mouse position.
    Ray ScreenPointToRay(vec3 screen) const;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t);
};

}  // namespace engine
