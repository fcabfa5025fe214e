#pragma once

#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Ray.h"

namespace engine {

/// What a camera does to its viewport before drawing.
enum class CameraClearFlags : std::uint8_t {
    SolidColor,  ///< fill with the background colour and clear depth
    Depth,       ///< keep the picture below (an overlay camera), clear depth only
    Nothing,     ///< keep colour and depth
};

/// A rectangle in normalised screen coordinates: (0, 0) is the bottom-left corner of the screen,
/// (1, 1) the top-right one.
struct ViewportRect {
    float x = 0.0f, y = 0.0f, width = 1.0f, height = 1.0f;
};

/// A rectangle in pixels, origin at the bottom-left corner of the screen.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

/// Everything needed to draw from, and to reason about, one camera. Left-handed: the camera looks
/// along its local +Z with +Y up and +X to the right.
struct CameraView {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;  ///< vertical, degrees (perspective only)
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view height in world units (orthographic only)
    ViewportRect rect;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    glm::vec4 backgroundColor{0.192f, 0.302f, 0.475f, 1.0f};
    std::uint32_t cullingMask = 0xFFFFFFFFu;  ///< bit n set: objects on layer n are drawn
};

/// The camera's viewport in pixels on a screen of `screenSize` (clipped to the screen).
PixelRect CameraPixelRect(const CameraView& camera, glm::ivec2 screenSize);

/// World-to-camera matrix.
glm::mat4 CameraViewMatrix(const CameraView& camera);

/// Camera-to-clip matrix for a viewport of the given width / height (OpenGL depth range -1..1).
glm::mat4 CameraProjectionMatrix(const CameraView& camera, float aspect);

/// Projection times view for the camera's viewport on `screenSize`.
glm::mat4 CameraViewProjection(const CameraView& camera, glm::ivec2 screenSize);

/// Where a world point lands in the camera's viewport: x and y from (0, 0) at its bottom-left to
/// (1, 1) at its top-right, z the distance in front of the camera along its view direction in
/// world units (negative behind the camera; x and y are then mirrored, as a projection gives).
glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::ivec2 screenSize, glm::vec3 world);

/// Like WorldToViewportPoint, but x and y in screen pixels from the screen's bottom-left corner.
glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::ivec2 screenSize, glm::vec3 world);

/// The ray from the camera's near plane through a viewport point (z of the input is ignored).
/// Its direction is unit length; for an orthographic camera every ray is parallel to the view.
Ray ViewportPointToRay(const CameraView& camera, glm::ivec2 screenSize, glm::vec2 viewport);

/// The ray through a screen pixel position (origin bottom-left), e.g. the mouse position.
Ray ScreenPointToRay(const CameraView& camera, glm::ivec2 screenSize, glm::vec2 screen);

}  // namespace engine
