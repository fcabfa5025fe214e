/*
 * Maps between world space, a camera's viewport and screen pixels, with free functions that keep
 * no state. The forward path multiplies a view matrix by a projection whose aspect comes from the
 * viewport's shape, divides by w and rescales -1..1 to 0..1. The ray functions run the same matrix
 * backwards, so projecting and picking belong together only when both get the same view and screen
 * size.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

PixelRect CameraPixelRect(const CameraView& camera, glm::ivec2 screenSize) {
    const auto toPixels = [](float normalised, int size) {
        return std::clamp(static_cast<int>(std::lround(normalised * size)), 0, size);
    };
    // Edges are rounded, not widths, so neighbouring rects share a border: on a screen 1281 pixels
    // wide, a split at 0.5 falls on 640.5 and rounds to 641, giving widths of 641 and 640 without
    // gap or overlap.
    const int x0 = toPixels(camera.rect.x, screenSize.x);
    const int y0 = toPixels(camera.rect.y, screenSize.y);
    const int x1 = toPixels(camera.rect.x + camera.rect.width, screenSize.x);
    const int y1 = toPixels(camera.rect.y + camera.rect.height, screenSize.y);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

glm::mat4 CameraViewMatrix(const CameraView& camera) {
    // Inverse of the camera's rigid pose: rotate back, then translate back.
    const glm::mat4 inverseRotation = glm::mat4_cast(glm::conjugate(camera.rotation));
    // glm::translate multiplies on the right, so a point is moved by -position first and rotated
    // afterwards. The conjugate equals the inverse only for a unit quaternion.
    return glm::translate(inverseRotation, -camera.position);
}

glm::mat4 CameraProjectionMatrix(const CameraView& camera, float aspect) {
    // Written as a negated test so that NaN falls back to 1 too, along with zero and negative
    // values.
    if (!(aspect > 0.0f)) aspect = 1.0f;
    if (camera.orthographic) {
        const float h = camera.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, camera.nearClip, camera.farClip);
    }
    return glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect, camera.nearClip, camera.farClip);
}

namespace {

float Aspect(const CameraView& camera, glm::ivec2 screenSize) {
    const PixelRect rect = CameraPixelRect(camera, screenSize);
    if (rect.width > 0 && rect.height > 0) return float(rect.width) / float(rect.height);
    // A degenerate viewport still gets sensible maths from its normalised shape.
    const float w = camera.rect.width * std::max(screenSize.x, 1);
    const float h = camera.rect.height * std::max(screenSize.y, 1);
    return h > 0.0f && w > 0.0f ? w / h : 1.0f;
}

glm::vec3 Unproject(const glm::mat4& inverseViewProjection, glm::vec3 ndc) {
    const glm::vec4 p = inverseViewProjection * glm::vec4(ndc, 1.0f);
    // The inverse matrix yields a homogeneous point; only the division by w makes it a world
    // position.
    return glm::vec3(p) / p.w;
}

}  // namespace

glm::mat4 CameraViewProjection(const CameraView& camera, glm::ivec2 screenSize) {
    return CameraProjectionMatrix(camera, Aspect(camera, screenSize)) * CameraViewMatrix(camera);
}

glm::vec3 WorldToViewportPoint(const CameraView& camera, glm::ivec2 screenSize, glm::vec3 world) {
    const glm::vec4 clip = CameraViewProjection(camera, screenSize) * glm::vec4(world, 1.0f);
    // Taken from view space, since clip z does not grow linearly with distance in a perspective
    // projection.
    const float depth = glm::vec3(CameraViewMatrix(camera) * glm::vec4(world, 1.0f)).z;
    // An orthographic w is 1; a perspective w is the depth, which may be 0 exactly at the eye.
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // With a 90 degree field of view, a point 5 up and 10 ahead has clip y 5 and w 10, so its
    // viewport y is 0.5 * 0.5 + 0.5 = 0.75.
    return {(clip.x / w) * 0.5f + 0.5f, (clip.y / w) * 0.5f + 0.5f, depth};
}

glm::vec3 WorldToScreenPoint(const CameraView& camera, glm::ivec2 screenSize, glm::vec3 world) {
    const glm::vec3 viewport = WorldToViewportPoint(camera, screenSize, world);
    const float left = camera.rect.x * screenSize.x, bottom = camera.rect.y * screenSize.y;
    return {left + viewport.x * camera.rect.width * screenSize.x,
            bottom + viewport.y * camera.rect.height * screenSize.y, viewport.z};
}

Ray ViewportPointToRay(const CameraView& camera, glm::ivec2 screenSize, glm::vec2 viewport) {
    const glm::mat4 inverse = glm::inverse(CameraViewProjection(camera, screenSize));
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    // Unprojecting a point on each clip plane serves both projections: rays fan out in perspective
    // and run parallel in orthographic. The near and far distances must differ, or the matrix has
    // no inverse.
    const glm::vec3 nearPoint = Unproject(inverse, {ndc, -1.0f});
    const glm::vec3 farPoint = Unproject(inverse, {ndc, 1.0f});
    return {nearPoint, glm::normalize(farPoint - nearPoint)};
}

Ray ScreenPointToRay(const CameraView& camera, glm::ivec2 screenSize, glm::vec2 screen) {
    const glm::vec2 origin{camera.rect.x * screenSize.x, camera.rect.y * screenSize.y};
    const glm::vec2 size{camera.rect.width * screenSize.x, camera.rect.height * screenSize.y};
    // Keeps an empty rect from dividing by zero. For a rect over the right half of a 1280 pixel
    // wide screen, pixel 960 gives (960 - 640) / 640 = 0.5.
    const glm::vec2 safeSize = glm::max(size, glm::vec2(1e-6f));
    return ViewportPointToRay(camera, screenSize, (screen - origin) / safeSize);
}

}  // namespace engine
