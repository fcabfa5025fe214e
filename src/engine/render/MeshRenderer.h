#pragma once

#include <cstddef>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderHandles.h"
#include "engine/scene/Component.h"

namespace engine {

class Graphics;

/// Draws a mesh with a material at its object's transform, on its object's layer, while
/// enabled and active. Content: `{ "type": "MeshRenderer", "mesh": "Capsule",
/// "material": [0.8, 0.2, 0.2] }` (see MeshRef and Material for the forms).
class MeshRenderer : public Component {
public:
    MeshRef mesh;
    /// This renderer's own material; changing it changes only this renderer.
    Material material;

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<MeshRenderer>& t) {
        t.Field("mesh", &MeshRenderer::mesh).Field("material", &MeshRenderer::material);
    }

private:
    friend class Graphics;
    // What the graphics subsystem uploaded for this renderer, remembered with what it was
    // uploaded from, so drawing needs no look-up unless the mesh or texture changes.
    const void* uploadedMeshSource_ = nullptr;
    MeshHandle uploadedMesh_;
    const Texture* uploadedTextureSource_ = nullptr;
    TextureHandle uploadedTexture_;
    unsigned uploadedGeneration_ = 0;  // the GL context the handles belong to
    std::size_t registryIndex_ = 0;
};

}  // namespace engine
