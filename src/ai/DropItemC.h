#pragma once
// DropItemC: a monster's loot. On entering the scene (it sits on the death body) it rolls every
// entry of its drop table once, in order, and spawns each pickup whose roll succeeds, offset by
// 0 to `randomPosition` along x and z and `dropUpward` above the body. A chance N succeeds when
// a draw r of 0..99 is at most N (so 0 still drops once in a hundred, 99 or more always).

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

/// One entry of a drop table.
struct ItemDrop {
    engine::Prefab itemPrefab;  // the pickup
    int dropChance = 20;

    static void Describe(engine::TypeBuilder<ItemDrop>& t) {
        t.Field("itemPrefab", &ItemDrop::itemPrefab).Field("dropChance", &ItemDrop::dropChance);
    }
};

class DropItemC : public engine::Component {
public:
    std::vector<ItemDrop> itemDropSetting = std::vector<ItemDrop>(1);
    float randomPosition = 1.0f;
    float dropUpward = 0;

    void Start() override;

    static void Describe(engine::TypeBuilder<DropItemC>& t);
};

}  // namespace game
