/*
 * Keeps the local pose of each object and derives its world pose from the chain of parents on
 * demand. Setters store local values and call MarkChanged, which flags the whole subtree as stale
 * and raises its versions; localToWorldMatrix later rebuilds only the stale part of the chain.
 * World-space setters first convert their input into the parent's space and then go through the
 * local setters. The rule that ties this together is that below a stale transform everything is
 * stale too.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

// The walks up and down a hierarchy below are loops, not recursion, so no depth of nesting can
// run out of stack; their work lists are kept between calls so a frame allocates nothing.

void Transform::MarkChanged() {
    // Descendants are marked even if they were stale already, because their versions must rise
    // with each change for systems that compare them.
    ++version_;
    worldDirty_ = true;
    if (children_.empty()) return;
    thread_local std::vector<Transform*> pending;
    // Entries below this mark are left alone; the loop drains only what this call has added.
    const std::size_t base = pending.size();
    pending.insert(pending.end(), children_.begin(), children_.end());
    while (pending.size() > base) {
        Transform* t = pending.back();
        pending.pop_back();
        ++t->version_;
        t->worldDirty_ = true;
        pending.insert(pending.end(), t->children_.begin(), t->children_.end());
    }
}

void Transform::SetLocalPosition(vec3 p) {
    localPosition_ = p;
    MarkChanged();
}

void Transform::SetLocalRotation(quat r) {
    // Normalizing on each set keeps rounding errors from building up over many small rotations.
    localRotation_ = glm::normalize(r);
    MarkChanged();
}

void Transform::SetLocalScale(vec3 s) {
    localScale_ = s;
    MarkChanged();
}

void Transform::SetLocalPose(vec3 position, quat rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkChanged();
}

const glm::mat4& Transform::localToWorldMatrix() const {
    if (!worldDirty_) return world_;
    // A change marks every transform below it, so the stale ones form a chain up from here to
    // the first ancestor whose matrix still holds; they are brought up to date from the top.
    thread_local std::vector<const Transform*> stale;
    stale.clear();
    for (const Transform* t = this; t && t->worldDirty_; t = t->parent_) stale.push_back(t);
    for (auto it = stale.rbegin(); it != stale.rend(); ++it) {
        const Transform& t = **it;
        // Read from right to left, a point is scaled, then rotated, then moved. The parent's
        // matrix is current here, since the loop runs from the topmost stale transform down.
        const glm::mat4 local = glm::translate(glm::mat4(1), t.localPosition_) * glm::mat4_cast(t.localRotation_) *
                                glm::scale(glm::mat4(1), t.localScale_);
        t.world_ = t.parent_ ? t.parent_->world_ * local : local;
        t.worldDirty_ = false;
    }
    return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

vec3 Transform::position() const {
    return vec3(localToWorldMatrix()[3]);
}

// Multiplies the local rotations instead of reading the matrix, whose axes also carry scale.
quat Transform::rotation() const {
    if (!parent_) return localRotation_;
    // Multiplied from the root down, in the order a recursive walk would.
    thread_local std::vector<const Transform*> chain;
    chain.clear();
    for (const Transform* t = this; t; t = t->parent_) chain.push_back(t);
    quat r = chain.back()->localRotation_;
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) r = r * (*it)->localRotation_;
    return r;
}

vec3 Transform::lossyScale() const {
    const glm::mat4& m = localToWorldMatrix();
    // Each column is a local axis in world space, so its length is the scale along that axis and
    // comes out non-negative.
    return {glm::length(vec3(m[0])), glm::length(vec3(m[1])), glm::length(vec3(m[2]))};
}

void Transform::SetPosition(vec3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(quat r) {
    SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

// Both values are converted before either is stored, and the subtree is marked once instead of
// twice.
void Transform::SetPositionAndRotation(vec3 p, quat r) {
    if (parent_) {
        p = parent_->InverseTransformPoint(p);
        r = glm::inverse(parent_->rotation()) * r;
    }
    SetLocalPose(p, r);
}

vec3 Transform::TransformPoint(vec3 p) const {
    return vec3(localToWorldMatrix() * glm::vec4(p, 1));
}

vec3 Transform::TransformVector(vec3 v) const {
    return vec3(localToWorldMatrix() * glm::vec4(v, 0));
}

vec3 Transform::InverseTransformPoint(vec3 p) const {
    return vec3(worldToLocalMatrix() * glm::vec4(p, 1));
}

void Transform::Translate(vec3 offset, Space space) {
    // A Self offset is turned by the world rotation but not scaled, so it is measured in world
    // units.
    SetPosition(position() + (space == Space::Self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(vec3 eulerDegrees, Space space) {
    const quat q = EulerDegrees(eulerDegrees);
    if (space == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::RotateAround(vec3 point, vec3 axis, float degrees) {
    const quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // Swings the offset from the point and turns the object by the same angle. At (1, 0, 0), 180
    // degrees about the y axis through the origin leads to (-1, 0, 0).
    SetPositionAndRotation(point + q * (position() - point), q * rotation());
}

void Transform::LookAt(vec3 target, vec3 worldUp) {
    const vec3 direction = target - position();
    // A target closer than about a millionth of a unit gives no usable direction, so the rotation
    // stays as it is.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

// The walk starts at this transform, so it counts as a child of itself; SetParent relies on that
// to refuse itself as parent.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    if (parent && parent->IsChildOf(*this)) return false;
    // The world pose must be read before detaching, while the old parents still determine it.
    const vec3 p = position();
    const quat r = rotation();
    const vec3 s = lossyScale();
    DetachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        const vec3 parentScale = parent_ ? parent_->lossyScale() : vec3(1);
        // Divides out the new parent's scale: world scale 2 under a parent of scale 4 becomes 0.5.
        // The lower bound avoids a division by zero. SetPositionAndRotation then marks the change,
        // the scale included.
        localScale_ = s / glm::max(parentScale, vec3(1e-6f));
        SetPositionAndRotation(p, r);
    } else {
        MarkChanged();
    }
    owner_.OnParentChanged();
    return true;
}

void Transform::DetachFromParent() {
    // Does not mark anything as changed; SetParent does that once the new parent is in place.
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent_ = nullptr;
}

std::size_t Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    return static_cast<std::size_t>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

// The first child with a matching name wins at each level, with no backtracking into a later one
// of the same name. An empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const Transform* child : current->children_)
            if (child->owner_.name() == name) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

}  // namespace engine
