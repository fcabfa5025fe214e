#pragma once
// QuestReward: hands a quest's cash, items and equipment to the player's inventory, the one entry
// point for everything the player carries. A player without an inventory, an id outside the item
// database and a reward that does not fit in the bag each get one log line naming the reward,
// so nothing is lost silently.

#include <string>

namespace engine {
class GameObject;
}

namespace game {

class InventoryC;

class QuestReward {
public:
    /// `who` names the payer in log lines.
    QuestReward(engine::GameObject& player, std::string who);

    void AddCash(int amount);
    /// One unit of the usable item `id`.
    void AddItem(int id);
    void AddEquipment(int id);

private:
    /// The player's inventory, or null (and one log line per missing reward).
    InventoryC* Inventory(const std::string& reward);
    void Lost(const std::string& reward, const std::string& why);

    engine::GameObject& player_;
    std::string who_;
};

}  // namespace game
