/*
 * Fades renderers that block the camera's view by rewriting the alpha and transparency of their
 * materials. Each frame LateUpdate clears the marks, Want sets them again for whatever is in the
 * way and Fade moves each record one step. The records in `faded_` keep a renderer's own alpha
 * from the first mark until it is fully back, so that value must be taken before the first fade
 * step.
 */
#include "movement/OccluderFadeC.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "movement/ARPGcameraC.h"

namespace game {

void OccluderFadeC::Describe(engine::TypeBuilder<OccluderFadeC>& t) {
    using C = OccluderFadeC;
    t.Field("fadedAlpha", &C::fadedAlpha)
        .Field("fadeSpeed", &C::fadeSpeed)
        .Field("probeRadius", &C::probeRadius)
        .Field("heroFadeDistance", &C::heroFadeDistance);
}

// The search for a known record comes before the transparency test because Fade itself turns
// materials transparent: a half-faded renderer must be marked again, not mistaken for one that was
// see-through from the start. Inactive children are skipped with everything below them.
void OccluderFadeC::Want(engine::Transform& root) {
    if (auto* renderer = root.gameObject().GetComponent<engine::MeshRenderer>()) {
        auto known = std::find_if(faded_.begin(), faded_.end(), [&](const Faded& f) { return f.renderer == renderer; });
        if (known != faded_.end()) {
            known->wanted = true;
        } else if (!renderer->material.transparent) {
            faded_.push_back({renderer, renderer->material.color.a, 1.0f, true});
        }
    }
    for (engine::Transform* child : root.children())
        if (child->gameObject().activeSelf()) Want(*child);
}

void OccluderFadeC::LateUpdate() {
    // Without a camera or target nothing is marked again, and the Fade call at the end still
    // brings earlier occluders back.
    for (Faded& f : faded_) f.wanted = false;
    const ARPGcameraC* camera = gameObject().GetComponent<ARPGcameraC>();
    engine::GameObject* target = camera ? camera->target.get() : nullptr;
    if (target) {
        // In over-the-shoulder aiming the camera follows a point on the hero: the hero is its root.
        engine::Transform& hero = target->transform().root();
        const engine::vec3 eye = transform().position();
        const engine::vec3 lookPoint = target->transform().position() + engine::vec3(0, camera->targetHeight, 0);
        const float length = glm::length(lookPoint - eye);
        if (length < heroFadeDistance) Want(hero);

        seen_.clear();
        const auto visit = [&](engine::Collider& collider) {
            engine::GameObject& object = collider.gameObject();
            if (object.CompareTag("Wall") || &object == &gameObject() || object.transform().IsChildOf(hero)) return;
            // Neighbouring spheres overlap, so the same object turns up several times; one walk
            // through its children per frame is enough.
            if (std::find(seen_.begin(), seen_.end(), &object) != seen_.end()) return;
            seen_.push_back(&object);
            Want(object.transform());
        };
        // These conditions also keep the division by `length` and the loop's step away from zero.
        if (auto* physics = world().Get<engine::Physics>(); physics && probeRadius > 0 && length > probeRadius) {
            // Spheres a radius apart, the last one just reaching the look point.
            const engine::vec3 along = (lookPoint - eye) / length;
            // With a length of 2 and a radius of 0.5 the centres lie at 0, 0.5, 1 and 1.5.
            for (float at = 0; at <= length - probeRadius; at += probeRadius)
                physics->VisitOverlapSphere(eye + along * at, probeRadius, visit, engine::kAllLayers,
                                            engine::QueryTriggers::Ignore);
        }
    }
    Fade(world().time().deltaTime);
}

void OccluderFadeC::Fade(float deltaTime) {
    const float step = fadeSpeed * deltaTime;
    std::erase_if(faded_, [&](Faded& f) {
        engine::MeshRenderer* renderer = f.renderer.get();
        if (!renderer) return true;
        // At a fadeSpeed of 4 and a frame of 0.05 s the step is 0.2: the share goes 1, 0.8, 0.6,
        // 0.4 and then stops at a fadedAlpha of 0.3.
        f.share = f.wanted ? std::max(fadedAlpha, f.share - step) : std::min(1.0f, f.share + step);
        engine::Material& material = renderer->material;
        material.color.a = f.ownAlpha * f.share;
        material.transparent = f.share < 1.0f;
        // The record goes only after full opacity has been written back.
        return !f.wanted && f.share >= 1.0f;
    });
}

// No further LateUpdate would fade these renderers back, so they are restored at once.
void OccluderFadeC::OnDisable() {
    for (Faded& f : faded_) {
        if (engine::MeshRenderer* renderer = f.renderer.get()) {
            renderer->material.color.a = f.ownAlpha;
            renderer->material.transparent = false;
        }
    }
    faded_.clear();
}

}  // namespace game
