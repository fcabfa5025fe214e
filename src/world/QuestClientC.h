#pragma once
// QuestClientC: a quest giver. It offers one quest through the DialogueC on the same object,
// takes it into the player's log when the offer has been heard to the end ("TakeQuest", sent by
// the dialogue), and pays the reward when the player reports back with the quest ready
// ("FinishQuest"). What it says follows the quest's state: the offer, the ongoing words, the
// report, or the words of a quest already done.
//
// With `trigger` set the giver reacts to its own volume: walking in starts the conversation in
// the next frame, and a prompt stays on screen while the player stands in the volume with no
// conversation open. A chain of givers (QuestTriggerC) drives the giver through ActivateQuest
// instead, which clears `trigger`.
//
// A full log shows the error window (`errorLog`) for one second of game time, or until "OK".
// A "FinishQuest" for a quest that is not ready to report pays nothing, so a report read twice
// never pays twice.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/gui/GuiStyle.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "world/TextDialogue.h"

namespace game {

class DialogueC;
class QuestDataC;
class QuestStatC;
struct Quest;

class QuestClientC : public engine::Component {
public:
    int questId = 1;
    /// The quest database; when unset, the one the player's quest log reads.
    engine::ObjectRef questData;
    engine::Asset<engine::Texture> button;
    engine::Asset<engine::Texture> textWindow;
    /// The player has just arrived; the next frame starts the conversation.
    bool enter = false;
    bool showGui = false;
    bool showError = false;
    int s = 0;
    engine::ObjectRef player;
    std::vector<TextDialogue> talkText = std::vector<TextDialogue>(3);
    std::vector<TextDialogue> ongoingQuestText = std::vector<TextDialogue>(1);
    std::vector<TextDialogue> finishQuestText = std::vector<TextDialogue>(1);
    std::vector<TextDialogue> alreadyFinishText = std::vector<TextDialogue>(1);
    std::string errorLog = "Quest Full...";
    engine::GuiStyle textStyle;
    /// The quest is in the player's log.
    bool acceptQuest = false;
    /// React to the giver's own volume.
    bool trigger = true;
    std::string showText;
    /// The player stands in this giver's own volume.
    bool thisActive = false;
    /// This giver has paid its reward since it was loaded.
    bool questFinish = false;
    /// Sent to this object when the quest is accepted; a receiver is required.
    std::string sendMsgWhenTakeQuest;
    engine::vec2 nativeSize{640, 480};

    /// Chooses the conversation for the quest's state and opens it.
    void SetDialogue();
    /// The offer was heard to the end: take the quest.
    void TakeQuest();
    /// The report was heard to the end: pay the reward and clear the quest.
    void FinishQuest();
    /// The accept step: adds the quest to the log, or shows the error window when it is full.
    engine::Routine AcceptQuest();
    /// Pays the reward when the quest is ready, leaving the log as it is.
    void CheckQuestCondition();
    void CloseTalk();
    /// Hands the player to this giver (from a chain); true when it has paid its reward.
    bool ActivateQuest(engine::GameObject* p);

    void Start() override;
    void Update() override;
    void OnGUI() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<QuestClientC>& t);

    /// The player's quest log (finding the player when unset), or null.
    QuestStatC* PlayerLog();
    /// The record of this giver's quest, or null (logged) when the database lacks it.
    const Quest* OfferedQuest();
    /// Whether the player's counter of this giver's quest marks it completed.
    bool QuestCompleted();

private:
    DialogueC* Dialogue();
    QuestDataC* Data();
    /// Loads the conversation for the quest's state into the dialogue without opening it;
    /// false when the quest cannot be read.
    bool ChooseConversation(DialogueC& dialogue);
    bool reportedNoDialogue_ = false;
};

}  // namespace game
