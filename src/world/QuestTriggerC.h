#pragma once
// QuestTriggerC: a chain of quest givers behind one volume. On arrival it hands the player to
// the first giver of the chain whose quest is not completed yet; a giver that has paid its
// reward passes the player on to the next one.
//
// The talk button stays while the player stands in the volume with no conversation of the
// current giver open, so the chain can be spoken to again after a conversation (the arrival
// flag alone lasts a single frame); it is then the only way to talk, so a giver who has paid
// hands over to the next one instead of repeating itself. Leaving the volume withdraws the
// current giver's conversation, which has no volume of its own to do it.

#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class QuestClientC;

class QuestTriggerC : public engine::Component {
public:
    /// The givers, in order; each carries a QuestClientC.
    std::vector<engine::ObjectRef> questClients = std::vector<engine::ObjectRef>(2);
    int questStep = 0;
    bool enter = false;
    engine::Asset<engine::Texture> button;
    engine::ObjectRef player;
    /// The current giver's database, copied while the chain is examined.
    engine::ObjectRef questData;
    engine::vec2 nativeSize{640, 480};

    /// Moves `questStep` to the first giver whose quest is not completed.
    void CheckQuestSequence();

    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<QuestTriggerC>& t);

private:
    /// The giver at `step`, or null (logged) when the chain holds none there.
    QuestClientC* Giver(int step);
    void Activate();
    int LastStep() const { return static_cast<int>(questClients.size()) - 1; }
    bool inside_ = false;
};

}  // namespace game
