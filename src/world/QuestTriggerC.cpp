/*
 * Leads the player through a chain of quest givers that share one trigger volume, one giver at a
 * time. Arrival picks the first unfinished giver from questStep onwards and sets enter, which the
 * next Update consumes by calling Activate. When a giver reports that it has paid, Activate moves
 * questStep on and sets enter again for the next one. While the player stays inside with no
 * conversation open, the button drawn in OnGUI runs the same steps on demand.
 */
#include "world/QuestTriggerC.h"

#include "common/GameState.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/DialogueC.h"
#include "world/QuestClientC.h"

namespace game {

void QuestTriggerC::Describe(engine::TypeBuilder<QuestTriggerC>& t) {
    t.Field("questClients", &QuestTriggerC::questClients)
        .Field("questStep", &QuestTriggerC::questStep)
        .Field("enter", &QuestTriggerC::enter)
        .Field("button", &QuestTriggerC::button)
        .Field("player", &QuestTriggerC::player)
        .Field("questData", &QuestTriggerC::questData)
        .Field("nativeSize", &QuestTriggerC::nativeSize)
        .Method("CheckQuestSequence", &QuestTriggerC::CheckQuestSequence);
}

QuestClientC* QuestTriggerC::Giver(int step) {
    QuestClientC* giver = step >= 0 && step <= LastStep() && questClients[step]
                              ? questClients[step]->GetComponent<QuestClientC>()
                              : nullptr;
    if (!giver)
        world().log().Error(gameObject().name() + ".QuestTriggerC: the chain has no quest giver at step " +
                            std::to_string(step) + " (" + std::to_string(questClients.size()) + " givers)");
    return giver;
}

void QuestTriggerC::CheckQuestSequence() {
    if (questClients.empty()) return;
    if (questStep < 0 || questStep > LastStep()) questStep = 0;
    while (QuestClientC* giver = Giver(questStep)) {
        questData = giver->questData;
        // The player is handed over before QuestCompleted, which reads that player's counter.
        giver->player = player;
        if (!giver->QuestCompleted()) return;
        // The step stays on the last giver even when its quest is completed. With three givers and
        // the first two completed, it goes from 0 to 2 and stops; with all three completed, it
        // reaches 3 and is set back to 2.
        if (++questStep > LastStep()) {
            questStep = LastStep();
            return;
        }
    }
}

void QuestTriggerC::Activate() {
    QuestClientC* giver = Giver(questStep);
    // ActivateQuest returns true only once the giver has paid, so until then the chain stays on
    // this step.
    if (!giver || !giver->ActivateQuest(player) || questStep > LastStep()) return;
    giver->enter = false;
    if (++questStep > LastStep()) {
        questStep = LastStep();
        return;
    }
    if (QuestClientC* next = Giver(questStep)) {
        next->s = 0;
        enter = true;
        next->enter = true;
    }
}

void QuestTriggerC::OnTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    player = &other.gameObject();
    inside_ = true;
    CheckQuestSequence();
    // Looked up after CheckQuestSequence, which may have moved questStep. An empty chain is tested
    // first so that Giver does not log an error for it.
    QuestClientC* giver = questClients.empty() ? nullptr : Giver(questStep);
    if (giver) giver->s = 0;
    enter = true;
    if (giver) giver->enter = true;
}

void QuestTriggerC::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player")) return;
    inside_ = false;
    // Drops a conversation requested but not yet started by Update, so it cannot open after the
    // player has left.
    enter = false;
    QuestClientC* giver = questClients.empty() ? nullptr : Giver(questStep);
    if (!giver) return;
    giver->s = 0;
    giver->enter = false;
    if (DialogueC* dialogue = giver->gameObject().GetComponent<DialogueC>()) {
        dialogue->enter = false;
        if (dialogue->showGui) dialogue->CloseTalk();
    }
}

void QuestTriggerC::Update() {
    // Between conversations the chain's button is the one way to talk, so that a giver who has
    // paid hands over to the next instead of repeating itself.
    if (inside_ && questStep >= 0 && questStep <= LastStep() && questClients[questStep])
        if (DialogueC* dialogue = questClients[questStep]->GetComponent<DialogueC>(); dialogue && !dialogue->showGui)
            dialogue->enter = false;
    if (!enter) return;
    // Cleared before Activate, which may set it again for the next giver; clearing it afterwards
    // would lose that handover.
    enter = false;
    Activate();
}

void QuestTriggerC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui || !player || !inside_ || questClients.empty()) return;
    const GameState& state = GameState::Of(world());
    if (state.interacting || state.freezeAll) return;
    // Looked up directly because Giver would log an error on each draw for a step without a giver.
    const QuestClientC* giver = questStep >= 0 && questStep <= LastStep() && questClients[questStep]
                                    ? questClients[questStep]->GetComponent<QuestClientC>()
                                    : nullptr;
    const DialogueC* dialogue = giver ? giver->gameObject().GetComponent<DialogueC>() : nullptr;
    if (dialogue && dialogue->showGui) return;
    gui->ScaleToScreen(nativeSize);
    // The button is centred, 130 being half its width: a native size of 640 by 480 puts it at x
    // 190 to 450 and y 300 to 380.
    const float centre = nativeSize.x / 2, bottom = nativeSize.y;
    if (gui->Button({centre - 130, bottom - 180, 260, 80}, engine::GuiContent(button))) {
        // A giver finished since the last arrival hands over to the next one first.
        CheckQuestSequence();
        Activate();
    }
}

}  // namespace game
