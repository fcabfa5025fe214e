#pragma once
// Position, rotation and scale of an object, relative to its parent.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }

    // Local pose, relative to the parent.
    vec3 localPosition() const { return localPosition_; }
    quat localRotation() const { return localRotation_; }
    vec3 localScale() const { return localScale_; }
    vec3 localEulerAngles() const { return ToEulerDegrees(localRotation_); }
    void SetLocalPosition(vec3 p);
    void SetLocalRotation(quat r);
    void SetLocalScale(vec3 s);
    void SetLocalEulerAngles(vec3 degrees) { SetLocalRotation(EulerDegrees(degrees)); }
    void SetLocalPose(vec3 position, quat rotation);

    // World pose.
    vec3 position() const;
    quat rotation() const;
    /// The world scale as far as it can be expressed without shear.
    vec3 lossyScale() const;
    vec3 eulerAngles() const { return ToEulerDegrees(rotation()); }
    void SetPosition(vec3 p);
    void SetRotation(quat r);
    void SetEulerAngles(vec3 degrees) { SetRotation(EulerDegrees(degrees)); }
    void SetPositionAndRotation(vec3 p, quat r);

    vec3 forward() const { return rotation() * kForward; }
    vec3 right() const { return rotation() * kRight; }
    vec3 up() const { return rotation() * kUp; }
    /// Turns the object so that its forward points along `direction`.
    void SetForward(vec3 direction) { SetRotation(LookRotation(direction, kUp)); }

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    /// Local point / direction / vector (scaled) to world space, and back.
    vec3 TransformPoint(vec3 p) const;
    vec3 TransformDirection(vec3 d) const { return rotation() * d; }
    vec3 TransformVector(vec3 v) const;
    vec3 InverseTransformPoint(vec3 p) const;
    vec3 InverseTransformDirection(vec3 d) const { return glm::inverse(rotation()) * d; }

    void Translate(vec3 offset, Space space = Space::Self);
    void Rotate(vec3 eulerDegrees, Space space = Space::Self);
    void RotateAround(vec3 point, vec3 axis, float degrees);
    /// Turns forward toward `target`, keeping up as close to `worldUp` as possible.
    void LookAt(vec3 target, vec3 worldUp = kUp);

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform& root();
    /// Re-parents; with `worldPositionStays` the world pose is kept, otherwise the local pose.
    /// A transform cannot become its own ancestor; such a request is ignored and returns false.
    bool SetParent(Transform* parent, bool worldPositionStays = true);
    std::span<Transform* const> children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    Transform* GetChild(std::size_t index) const { return children_[index]; }
    /// Finds a descendant by a path of child names ("Model/ArmR"); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    std::size_t siblingIndex() const;

    /// Changes whenever the world pose of this transform changes (also through an ancestor), so
    /// systems can sync only what moved.
    std::uint64_t version() const { return version_; }

private:
    friend class World;
    void MarkChanged();
    void DetachFromParent();

    GameObject& owner_;
    vec3 localPosition_{0};
    quat localRotation_{1, 0, 0, 0};
    vec3 localScale_{1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    std::uint64_t version_ = 1;
    mutable glm::mat4 world_{1};
    mutable bool worldDirty_ = true;
};

}  // namespace engine
