/*
 * Rolls a drop table once when the component starts and places a pickup for each successful roll,
 * taking chances and offsets from the world's random source.
 */
#include "ai/DropItemC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void DropItemC::Describe(engine::TypeBuilder<DropItemC>& t) {
    t.Field("itemDropSetting", &DropItemC::itemDropSetting)
        .Field("randomPosition", &DropItemC::randomPosition)
        .Field("dropUpward", &DropItemC::dropUpward);
}

void DropItemC::Start() {
    engine::Random& random = world().random();
    const engine::vec3 at = transform().position();
    for (const ItemDrop& drop : itemDropSetting) {
        if (!random.Chance(drop.dropChance)) continue;
        // With `randomPosition` 1, draws of 0.3 and 0.7 put the pickup of a body at (10, 0, 5) at
        // (10.3, `dropUpward`, 5.7).
        const float a = random.Range(0.0f, randomPosition);
        const float b = random.Range(0.0f, randomPosition);
        if (!drop.itemPrefab) {
            world().log().Warning(gameObject().name() + ".DropItemC: a drop entry has no pickup template");
            continue;
        }
        // The template's own rotation is used, so a pickup does not take on the body's.
        const engine::GameObject* source = drop.itemPrefab.source();
        world().Instantiate(drop.itemPrefab, at + engine::vec3{a, dropUpward, b}, source->transform().rotation());
    }
}

}  // namespace game
