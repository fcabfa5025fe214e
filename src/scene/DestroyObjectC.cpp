/*
 * Start hands the object and its delay to the world, so no timer is kept here.
 */
#include "scene/DestroyObjectC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void DestroyObjectC::Describe(engine::TypeBuilder<DestroyObjectC>& t) {
    t.Field("duration", &DestroyObjectC::duration);
}

void DestroyObjectC::Start() {
    world().Destroy(&gameObject(), duration);
}

}  // namespace game
