#include "world/QuestDataC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "status/StatusC.h"
#include "world/QuestReward.h"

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
    QuestReward purse(*player, who);
    purse.AddCash(quest->rewardCash);
    if (StatusC* status = player->GetComponent<StatusC>())
        status->gainEXP(quest->rewardExp);
    else
        world().log().Error(who + ": " + player->name() + " has no StatusC to gain the quest's experience");
    for (int item : quest->rewardItemID) purse.AddItem(item);
    for (int equipment : quest->rewardEquipmentID) purse.AddEquipment(equipment);
}

}  // namespace game
