/*
 * Adds a mesh renderer to the world's graphics subsystem on enable and removes it on disable, if
 * there is one.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/render/Graphics.h"
#include "engine/scene/World.h"

namespace engine {

void MeshRenderer::OnEnable() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Register(*this);
}

void MeshRenderer::OnDisable() {
    if (Graphics* graphics = world().Get<Graphics>()) graphics->Unregister(*this);
}

}  // namespace engine
