#pragma once
// Registration of the engine's own component classes (colliders, renderers, cameras, ...).

namespace engine {

class ComponentRegistry;

void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
