/*
 * Turns a camera component into the plain CameraView value that the projection functions and the
 * renderer work on. The projection methods build a fresh view from the transform and the fields on
 * each call, so a change shows in the next answer and there is no cache to refresh. While enabled,
 * the camera is listed with the Graphics subsystem, which draws it; with no such subsystem the
 * projections still work, on a default screen size.
 */
#include "engine/render/Camera.h"

#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// Skybox carries SolidColor's value, so once stored as a number the two names can no longer be
// told apart.
constexpr EnumEntry kClearFlagNames[] = {{"SolidColor", int(CameraClearFlags::SolidColor)},
                                         {"Skybox", int(CameraClearFlags::SolidColor)},
                                         {"Depth", int(CameraClearFlags::Depth)},
                                         {"Nothing", int(CameraClearFlags::Nothing)}};

}  // namespace

std::span<const EnumEntry> DescribeEnum(CameraClearFlags) {
    return kClearFlagNames;
}

void Camera::Describe(TypeBuilder<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("rect", &Camera::rect)
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("depth", &Camera::depth)
        .Field("cullingMask", &Camera::cullingMask);
}

Camera* Camera::main(World& world) {
    for (GameObject* object : world.ObjectsWithTag("MainCamera")) {
        for (Camera* camera : object->GetComponents<Camera>()) {
            // A disabled camera does not end the search: a later one on the same object, or on
            // another tagged object, can still be chosen.
            if (camera->isActiveAndEnabled()) return camera;
        }
    }
    return nullptr;
}

// `depth` is left out because Graphics::cameras() has already sorted by it when the views are
// taken.
CameraView Camera::view() const {
    CameraView v;
    v.position = transform().position();
    v.rotation = transform().rotation();
    v.fieldOfView = fieldOfView;
    v.nearClip = nearClipPlane;
    v.farClip = farClipPlane;
    v.orthographic = orthographic;
    v.orthographicSize = orthographicSize;
    v.rect = {rect.x, rect.y, rect.width, rect.height};
    v.clearFlags = clearFlags;
    v.backgroundColor = {backgroundColor.r, backgroundColor.g, backgroundColor.b, backgroundColor.a};
    // The default mask of -1 becomes 0xFFFFFFFF, with the bit of every layer set.
    v.cullingMask = static_cast<std::uint32_t>(cullingMask);
    return v;
}

glm::ivec2 Camera::screenSize() const {
    const Graphics* graphics = world().Get<Graphics>();
    return graphics ? graphics->screenSize() : Graphics::kDefaultScreenSize;
}

vec3 Camera::WorldToScreenPoint(vec3 world) const {
    return engine::WorldToScreenPoint(view(), screenSize(), world);
}

vec3 Camera::WorldToViewportPoint(vec3 world) const {
    return engine::WorldToViewportPoint(view(), screenSize(), world);
}

Ray Camera::ViewportPointToRay(vec3 viewport) const {
    return engine::ViewportPointToRay(view(), screenSize(), {viewport.x, viewport.y});
}

Ray Camera::ScreenPointToRay(vec3 screen) const {
    return engine::ScreenPointToRay(view(), screenSize(), {screen.x, screen.y});
}

// Graphics keeps the bare pointer, so OnDisable has to take it out again before this camera goes
// away.
void Camera::OnEnable() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Register(*this);
}

void Camera::OnDisable() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Unregister(*this);
}

}  // namespace engine
