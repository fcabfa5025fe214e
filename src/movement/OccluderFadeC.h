#pragma once
// OccluderFadeC: on the orbit camera, beside its ARPGcameraC. Whatever stands between the camera
// and the hero it follows (a crowd of monsters, a step, a fence) is drawn see-through while it
// does, so a fight stays readable; the hero himself fades while the camera is pressed up against
// him (by a wall at his back), so the player never looks at the inside of his model.
//
// Each frame a sphere of `probeRadius` is swept along the line of sight, from the camera to the
// point it looks at. Colliders tagged "Wall" are left alone (the camera pulls in front of them),
// as are triggers and surfaces that are see-through already. A renderer fades at `fadeSpeed`
// (opacity per second, in the world's time) down to `fadedAlpha`, and back once it is out of the
// way; fully back, it is opaque again with its own colour.

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class OccluderFadeC : public engine::Component {
public:
    /// Opacity of a faded renderer, as a share of its own.
    float fadedAlpha = 0.3f;
    /// Opacity change per second.
    float fadeSpeed = 4.0f;
    /// Radius of the sphere swept along the line of sight.
    float probeRadius = 0.5f;
    /// A camera nearer than this to its look point fades the hero.
    float heroFadeDistance = 1.0f;

    void LateUpdate() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<OccluderFadeC>& t);

private:
    struct Faded {
        engine::Ref<engine::MeshRenderer> renderer;
        float ownAlpha = 1.0f;
        float share = 1.0f;  // of ownAlpha, moving towards fadedAlpha or back to 1
        bool wanted = false;
    };

    /// Marks every opaque renderer of the object and its children as in the way this frame.
    void Want(engine::Transform& root);
    void Fade(float deltaTime);

    std::vector<Faded> faded_;
    std::vector<const engine::GameObject*> seen_;  // occluders marked this frame (kept capacity)
};

}  // namespace game
