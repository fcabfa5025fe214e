#pragma once
// QuestDataC: the quest database, on a database object. A record's index is its quest id; id 0
// means "no quest", so record 0 is never a playable quest.
//
// QuestClear pays a quest's rewards to a player: cash, items and equipment through the player's
// inventory, experience through its status. It leaves the quest log and the counters alone; the
// quest giver clears the quest after paying.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

struct Quest {
    std::string questName;
    /// Not drawn by the quest log; kept for content that wants one.
    engine::Asset<engine::Texture> icon;
    std::string description;
    int finishProgress = 5;
    int rewardCash = 100;
    int rewardExp = 100;
    /// One unit of each usable item is given.
    std::vector<int> rewardItemID;
    /// One of each piece of equipment is given.
    std::vector<int> rewardEquipmentID;

    static void Describe(engine::TypeBuilder<Quest>& t);
};

class QuestDataC : public engine::Component {
public:
    using Quest = game::Quest;

    /// The item database object; quests do not read it.
    engine::ObjectRef itemData;
    std::vector<Quest> questData = std::vector<Quest>(3);

    /// Pays the rewards of quest `id` to `player`.
    void QuestClear(int id, engine::GameObject* player);

    /// The record of `id`, or null when the database has no such quest.
    const Quest* Find(int id) const {
        return id >= 0 && id < static_cast<int>(questData.size()) ? &questData[id] : nullptr;
    }
    /// As Find, writing one log line naming `who` when the id is outside the database.
    const Quest* Record(int id, const std::string& who);

    static void Describe(engine::TypeBuilder<QuestDataC>& t);
};

}  // namespace game
