/*
 * Start detaches the object and finds a player if none was assigned; Update destroys the object
 * once that reference is empty.
 */
#include "scene/Unparent.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void Unparent::Describe(engine::TypeBuilder<Unparent>& t) {
    t.Field("player", &Unparent::player);
}

void Unparent::Start() {
    transform().SetParent(nullptr, true);
    if (!player) player = world().FindWithTag("Player");
    world().DontDestroyOnLoad(gameObject());
}

void Unparent::Update() {
    if (!player) world().Destroy(&gameObject());
}

}  // namespace game
