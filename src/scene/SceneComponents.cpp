/*
 * Enters the scene behaviours in the component registry, one call per type. Each type registered
 * here declares a static Describe; a new behaviour added to this list needs its include as well.
 */
#include "scene/SceneComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "scene/DestroyObjectC.h"
#include "scene/IgnorePlayerCollisionC.h"
#include "scene/LockMouseC.h"
#include "scene/RotateObjectC.h"
#include "scene/Unparent.h"
#include "scene/UpDownObjectC.h"

namespace game {

void RegisterSceneComponents(engine::ComponentRegistry& registry) {
    registry.Register<RotateObjectC>();
    registry.Register<UpDownObjectC>();
    registry.Register<Unparent>();
    registry.Register<DestroyObjectC>();
    registry.Register<IgnorePlayerCollisionC>();
    registry.Register<LockMouseC>();
}

}  // namespace game
