#pragma once
// Registration of the physics components (colliders, rigid body, character controller).

namespace engine {

class ComponentRegistry;

void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace engine
