#include "ai/CarrierSpawn.h"

#include "engine/scene/World.h"

namespace game {

engine::GameObject* SpawnDamageCarrier(engine::World& world, const engine::Prefab& prefab, const engine::Transform& at,
                                       int str, int mag, const std::string& tag, engine::GameObject& owner) {
    engine::GameObject* carrier = world.Instantiate(prefab, at.position(), at.rotation());
    if (!carrier) return nullptr;
    // Setting is reached by name so that any carrier component of the template can take it.
    if (carrier->SendMessage("Setting", str, mag, tag, &owner).receivers == 0)
        world.log().Warning(owner.name() + ": the attack template \"" + prefab.name() + "\" has no damage carrier");
    return carrier;
}

}  // namespace game
