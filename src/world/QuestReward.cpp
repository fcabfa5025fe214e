#include "world/QuestReward.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

// The inventory is built alongside the quests; until it lands every reward that needs it is
// reported as not paid.
class InventoryC {};

QuestReward::QuestReward(engine::GameObject& player, std::string who) : player_(player), who_(std::move(who)) {}

void QuestReward::Lost(const std::string& reward, const std::string& why) {
    player_.world().log().Error(who_ + ": " + reward + " not given to " + player_.name() + ": " + why);
}

InventoryC* QuestReward::Inventory(const std::string& reward) {
    Lost(reward, "no InventoryC");
    return nullptr;
}

void QuestReward::AddCash(int amount) {
    Inventory("cash " + std::to_string(amount));
}

void QuestReward::AddItem(int id) {
    Inventory("item " + std::to_string(id));
}

void QuestReward::AddEquipment(int id) {
    Inventory("equipment " + std::to_string(id));
}

}  // namespace game
