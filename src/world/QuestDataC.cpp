/*
 * Looks up quest records by index and pays a quest's rewards to a player. QuestClear gets the
 * record through Record, which logs an unknown id, then pays cash, experience, items and equipment
 * in that order. A refused reward is logged and does not stop the others. No payment is remembered
 * here, so a second call pays again and the caller must clear the quest itself.
 */
#include "world/QuestDataC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "items/InventoryC.h"
#include "status/StatusC.h"

namespace game {

void Quest::Describe(engine::TypeBuilder<Quest>& t) {
    t.Field("questName", &Quest::questName)
        .Field("icon", &Quest::icon)
        .Field("description", &Quest::description)
        .Field("finishProgress", &Quest::finishProgress)
        .Field("rewardCash", &Quest::rewardCash)
        .Field("rewardExp", &Quest::rewardExp)
        .Field("rewardItemID", &Quest::rewardItemID)
        .Field("rewardEquipmentID", &Quest::rewardEquipmentID);
}

void QuestDataC::Describe(engine::TypeBuilder<QuestDataC>& t) {
    t.Field("itemData", &QuestDataC::itemData)
        .Field("questData", &QuestDataC::questData)
        .Method("QuestClear", &QuestDataC::QuestClear);
}

const Quest* QuestDataC::Record(int id, const std::string& who) {
    const Quest* quest = Find(id);
    // The size is cast to int before the subtraction, so an empty database reads "ids 0 to -1"
    // instead of a wrapped unsigned number.
    if (!quest)
        world().log().Error(who + ": quest id " + std::to_string(id) + " is not in the quest database (ids 0 to " +
                            std::to_string(static_cast<int>(questData.size()) - 1) + ")");
    return quest;
}

void QuestDataC::QuestClear(int id, engine::GameObject* player) {
    const std::string who = gameObject().name() + ".QuestDataC";
    const Quest* quest = Record(id, who);
    if (!quest) return;
    if (!player) {
        world().log().Error(who + ": no player to pay the rewards of quest " + std::to_string(id) + " to");
        return;
    }
    // A reward the inventory refuses (a full bag, an id it does not know) is named in the log:
    // the quest still counts as finished, but nothing goes missing unseen.
    auto notGiven = [&](const std::string& reward, const char* why) {
        world().log().Error(who + ": quest " + std::to_string(id) + " reward " + reward + " not given to " +
                            player->name() + ": " + why);
    };
    InventoryC* inventory = player->GetComponent<InventoryC>();
    // A missing inventory does not end the payment yet: experience goes through StatusC and is
    // still due, so the return comes after it.
    if (!inventory)
        notGiven("cash, items and equipment", "no InventoryC");
    else if (!inventory->AddCash(quest->rewardCash))
        notGiven("cash " + std::to_string(quest->rewardCash), "the purse cannot hold it");
    if (StatusC* status = player->GetComponent<StatusC>())
        status->gainEXP(quest->rewardExp);
    else
        notGiven("experience", "no StatusC");
    if (!inventory) return;
    // AddItem and AddEquipment return true on refusal, the opposite of AddCash, which returns true
    // on success. An id listed twice is given twice.
    for (int item : quest->rewardItemID)
        if (inventory->AddItem(item, 1)) notGiven("item " + std::to_string(item), "the bag is full or refused it");
    for (int piece : quest->rewardEquipmentID)
        if (inventory->AddEquipment(piece))
            notGiven("equipment " + std::to_string(piece), "the bag is full or refused it");
}

}  // namespace game
