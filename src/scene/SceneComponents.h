#pragma once
// Registration of the small scene behaviours that level designers put on objects: spinning,
// bobbing, detaching, self-destroying, un-colliding with the player, locking the cursor.

namespace engine {
class ComponentRegistry;
}

namespace game {

void RegisterSceneComponents(engine::ComponentRegistry& registry);

}  // namespace game
