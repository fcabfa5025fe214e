#pragma once
// A world with a quest database and a player who carries a quest log and a status.

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "items/InventoryC.h"
#include "items/ItemDataC.h"
#include "status/StatusC.h"
#include "support/GameplayWorld.h"
#include "world/QuestDataC.h"
#include "world/QuestStatC.h"

namespace testing_support {

class QuestRig : public GameplayWorld {
public:
    /// Quests 1..7 with finish values 5, 3, 1, 2, 2, 2, 2, cash 10 x id and experience 7 x id; quest
    /// 0 is the empty record. The player's inventory knows usable items 1-2 and equipment 1-2.
    QuestRig() {
        engine::GameObject& db = CreateObject("QuestDatabase");
        database = &db.AddComponent<game::QuestDataC>();
        database->questData.assign(8, {});
        const int finish[] = {0, 5, 3, 1, 2, 2, 2, 2};
        for (int id = 0; id < 8; ++id) {
            game::Quest& q = database->questData[id];
            q.questName = "Quest " + std::to_string(id);
            q.description = "Objective " + std::to_string(id);
            q.finishProgress = finish[id];
            q.rewardCash = 10 * id;
            q.rewardExp = 7 * id;
        }
        player = &MakePlayer({0, 1, -20});
        status = &player->AddComponent<game::StatusC>();
        quests = &player->AddComponent<game::QuestStatC>();
        quests->questDataBase = &db;
        engine::GameObject& items = CreateObject("ItemDatabase");
        auto& itemData = items.AddComponent<game::ItemDataC>();
        itemData.usableItem.assign(3, {});
        itemData.equipment.assign(3, {});
        inventory = &player->AddComponent<game::InventoryC>();
        inventory->database = &items;
        Run(1);
    }

    /// The log as it stands.
    std::vector<int> Slots() const { return quests->questSlot; }
    /// Takes `id` and advances it to its finish value.
    void MakeReady(int id) {
        quests->AddQuest(id);
        while (quests->Progress(id)) {
        }
    }

    game::QuestDataC* database = nullptr;
    engine::GameObject* player = nullptr;
    game::StatusC* status = nullptr;
    game::QuestStatC* quests = nullptr;
    game::InventoryC* inventory = nullptr;
};

}  // namespace testing_support
