#pragma once
// A rigid body: groups the colliders of its object and its descendants (their attachedRigidbody)
// so that queries and contacts can name the body that was hit.
//
// The collision world has no dynamics: every body is moved by its transform, as a kinematic body
// is. `isKinematic` is kept for content and for scripts that set it; a body that is not kinematic
// is not simulated either.

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Component {
public:
    bool isKinematic = false;

    static void Describe(TypeBuilder<Rigidbody>& t) { t.Field("isKinematic", &Rigidbody::isKinematic); }
};

}  // namespace engine
