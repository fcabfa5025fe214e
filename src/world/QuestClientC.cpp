/*
 * Leads a quest from offer to reward through the DialogueC on the same object. SetDialogue(),
 * reached from Update() after an entry or from ActivateQuest(), lets ChooseConversation() pick the
 * text and the done-message from the player's quest log, then opens or advances the box. Past the
 * last page the dialogue sends "TakeQuest" or "FinishQuest" back here; these change the log and
 * choose the next conversation at once. `acceptQuest` is a copy of the log's slot check, so it is
 * read again after such a change.
 */
#include "world/QuestClientC.h"

#include "common/WindowPause.h"
#include "common/GameState.h"
#include "engine/gui/Gui.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/DialogueC.h"
#include "world/QuestDataC.h"
#include "world/QuestStatC.h"

namespace game {

namespace {
constexpr float kErrorSeconds = 1.0f;  // game seconds the "log full" window stays
}  // namespace

// The strings "TakeQuest" and "FinishQuest" that ChooseConversation() gives to the dialogue match
// method names registered here, so they have to be renamed together.
void QuestClientC::Describe(engine::TypeBuilder<QuestClientC>& t) {
    t.Field("questId", &QuestClientC::questId)
        .Field("questData", &QuestClientC::questData)
        .Field("button", &QuestClientC::button)
        .Field("textWindow", &QuestClientC::textWindow)
        .Field("enter", &QuestClientC::enter)
        .Field("showGui", &QuestClientC::showGui)
        .Field("showError", &QuestClientC::showError)
        .Field("s", &QuestClientC::s)
        .Field("player", &QuestClientC::player)
        .Field("talkText", &QuestClientC::talkText)
        .Field("ongoingQuestText", &QuestClientC::ongoingQuestText)
        .Field("finishQuestText", &QuestClientC::finishQuestText)
        .Field("alreadyFinishText", &QuestClientC::alreadyFinishText)
        .Field("errorLog", &QuestClientC::errorLog)
        .Field("textStyle", &QuestClientC::textStyle)
        .Field("acceptQuest", &QuestClientC::acceptQuest)
        .Field("trigger", &QuestClientC::trigger)
        .Field("showText", &QuestClientC::showText)
        .Field("thisActive", &QuestClientC::thisActive)
        .Field("questFinish", &QuestClientC::questFinish)
        .Field("sendMsgWhenTakeQuest", &QuestClientC::sendMsgWhenTakeQuest)
        .Field("nativeSize", &QuestClientC::nativeSize)
        .Method("SetDialogue", &QuestClientC::SetDialogue)
        .Method("TakeQuest", &QuestClientC::TakeQuest)
        .Method("FinishQuest", &QuestClientC::FinishQuest)
        .Method("AcceptQuest", &QuestClientC::AcceptQuest)
        .Method("CheckQuestCondition", &QuestClientC::CheckQuestCondition)
        .Method("CloseTalk", &QuestClientC::CloseTalk)
        .Method("ActivateQuest", &QuestClientC::ActivateQuest);
}

DialogueC* QuestClientC::Dialogue() {
    DialogueC* dialogue = gameObject().GetComponent<DialogueC>();
    // Several methods come through here, so the missing component is logged only the first time;
    // callers still get null and have to test for it.
    if (!dialogue && !reportedNoDialogue_) {
        world().log().Error(gameObject().name() + ".QuestClientC: the quest giver has no DialogueC to talk through");
        reportedNoDialogue_ = true;
    }
    return dialogue;
}

QuestStatC* QuestClientC::PlayerLog() {
    // The search by tag runs only while no player is recorded, which lets the log be read before
    // anyone has entered the volume.
    if (!player) player = world().FindWithTag("Player");
    return player ? player->GetComponent<QuestStatC>() : nullptr;
}

QuestDataC* QuestClientC::Data() {
    // The giver's own `questData` comes first. Without a QuestDataC there, the database of the
    // player's log is used, so the field may stay empty as long as the player has a log.
    if (QuestDataC* data = questData ? questData->GetComponent<QuestDataC>() : nullptr) return data;
    QuestStatC* log = PlayerLog();
    return log ? log->Database() : nullptr;
}

const Quest* QuestClientC::OfferedQuest() {
    QuestDataC* data = Data();
    return data ? data->Record(questId, gameObject().name() + ".QuestClientC") : nullptr;
}

bool QuestClientC::QuestCompleted() {
    QuestStatC* log = PlayerLog();
    const Quest* quest = OfferedQuest();
    return log && quest && QuestStatC::CountsAsCompleted(log->ProgressOf(questId), quest->finishProgress);
}

void QuestClientC::Start() {
    // Called only for its log entry, so a missing DialogueC shows up at the start and not at the
    // first talk.
    Dialogue();
}

bool QuestClientC::ChooseConversation(DialogueC& dialogue) {
    QuestStatC* log = PlayerLog();
    const Quest* quest = OfferedQuest();
    if (!log || !quest) {
        if (!log) world().log().Error(gameObject().name() + ".QuestClientC: no player with a QuestStatC to talk to");
        return false;
    }
    const int finish = quest->finishProgress;
    // ActivateQuest() can open a talk without the dialogue's own trigger having recorded anyone,
    // and DialogueC::OnGUI() draws nothing without a player.
    dialogue.player = player;
    // Completion is tested first because a finished quest may no longer hold a slot in the log;
    // `acceptQuest` would then be false and the next test would offer the quest again.
    if (QuestStatC::CountsAsCompleted(log->ProgressOf(questId), finish)) {
        dialogue.message = alreadyFinishText;
        // A "TakeQuest" left over from an earlier talk would otherwise be sent when this one
        // closes.
        dialogue.sendMessageWhenDone.clear();
    } else if (!acceptQuest) {
        dialogue.message = talkText;
        dialogue.sendMessageWhenDone = "TakeQuest";
    } else if (log->CheckQuestProgress(questId) < finish) {
        // With a finishProgress of 5, an accepted quest at 4 lands here, and at 5 it gets
        // `finishQuestText`.
        dialogue.message = ongoingQuestText;
        dialogue.sendMessageWhenDone.clear();
    } else {
        dialogue.message = finishQuestText;
        dialogue.sendMessageWhenDone = "FinishQuest";
    }
    return true;
}

void QuestClientC::SetDialogue() {
    DialogueC* dialogue = Dialogue();
    if (!dialogue || !ChooseConversation(*dialogue)) return;
    // NextPage() returns at once while the dialogue's `enter` is false, so it is raised before the
    // call.
    dialogue->enter = true;
    if (QuestCompleted()) world().log().Info("Already Clear");
    dialogue->NextPage();
}

void QuestClientC::TakeQuest() {
    showGui = false;
    // Taking the quest is a routine because a refusal has to show its window for a while and then
    // hide it.
    StartRoutine(AcceptQuest(), "AcceptQuest");
    CaptureCursor(world());
    s = 0;
}

engine::Routine QuestClientC::AcceptQuest() {
    QuestStatC* log = PlayerLog();
    if (!log) {
        world().log().Error(gameObject().name() + ".QuestClientC: no player with a QuestStatC to take the quest");
        co_return;
    }
    // True means the log did not take the quest. While `showError` is up, Update() holds back a
    // new talk; the "OK" button can lower it before the wait is over.
    if (log->AddQuest(questId)) {
        showError = true;
        co_await engine::WaitSeconds(kErrorSeconds);
        showError = false;
        co_return;
    }
    // Read back from the log instead of being set to true, so this object agrees with what the log
    // really holds.
    acceptQuest = log->CheckQuestSlot(questId);
    // The next talk follows the new state, even when it is opened from the dialogue directly.
    if (DialogueC* dialogue = Dialogue()) ChooseConversation(*dialogue);
    // The send is part of the condition: it happens only for an accepted quest with a message name
    // set, and a receiver count of 0 is what gets logged.
    if (acceptQuest && !sendMsgWhenTakeQuest.empty() && gameObject().SendMessage(sendMsgWhenTakeQuest).receivers == 0)
        world().log().Error(gameObject().name() + ".QuestClientC: nothing on this object receives \"" +
                            sendMsgWhenTakeQuest + "\"");
}

void QuestClientC::FinishQuest() {
    showGui = false;
    CaptureCursor(world());
    s = 0;
    QuestStatC* log = PlayerLog();
    QuestDataC* data = Data();
    const Quest* quest = OfferedQuest();
    // Tested here again because the method can be called by name at any time. The tests all come
    // before the payment, so a refused call changes neither the log nor the reward.
    if (!log || !data || !quest || !log->CheckQuestSlot(questId) ||
        log->CheckQuestProgress(questId) < quest->finishProgress) {
        world().log().Warning(gameObject().name() + ".QuestClientC: quest " + std::to_string(questId) +
                              " is not ready to report; nothing is paid");
        return;
    }
    data->QuestClear(questId, player);
    log->Clear(questId);
    world().log().Info("Clear");
    questFinish = true;
    // The slot is checked after Clear(), so the conversation chosen next follows the emptied log
    // and not the state before the report.
    acceptQuest = log->CheckQuestSlot(questId);
    if (DialogueC* dialogue = Dialogue()) ChooseConversation(*dialogue);
}

void QuestClientC::CheckQuestCondition() {
    QuestStatC* log = PlayerLog();
    QuestDataC* data = Data();
    const Quest* quest = OfferedQuest();
    if (log && data && quest && log->CheckQuestProgress(questId) >= quest->finishProgress)
        data->QuestClear(questId, player);
}

void QuestClientC::CloseTalk() {
    showGui = false;
    CaptureCursor(world());
    s = 0;
}

bool QuestClientC::ActivateQuest(engine::GameObject* p) {
    player = p;
    QuestStatC* log = PlayerLog();
    acceptQuest = log && log->CheckQuestSlot(questId);
    // Clearing `trigger` switches off both volume callbacks and Update(), which leaves the caller
    // in charge. Each further call goes through SetDialogue() to NextPage() and moves the
    // conversation one step.
    thisActive = false;
    trigger = false;
    SetDialogue();
    // FinishQuest() sets this once the reward is paid, and starting another talk does not reset
    // it.
    return questFinish;
}

void QuestClientC::OnTriggerEnter(engine::Collider& other) {
    if (!trigger || !other.gameObject().CompareTag("Player")) return;
    s = 0;
    player = &other.gameObject();
    QuestStatC* log = PlayerLog();
    // The log may have changed since the last visit, so the copy is refreshed before Update()
    // opens the talk.
    acceptQuest = log && log->CheckQuestSlot(questId);
    enter = true;
    thisActive = true;
}

void QuestClientC::OnTriggerExit(engine::Collider& other) {
    // Only the player's leaving ends its visit; a monster walking out changes nothing.
    if (!trigger || !other.gameObject().CompareTag("Player")) return;
    s = 0;
    enter = false;
    showGui = false;
    CaptureCursor(world());
    showError = false;
    thisActive = false;
}

void QuestClientC::Update() {
    if (trigger && enter && thisActive && !showError) {
        // Consumed before the talk opens, so one entry makes one call; left set, it would press
        // NextPage() every frame.
        enter = false;
        SetDialogue();
    }
}

void QuestClientC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui || !player) return;
    gui->ScaleToScreen(nativeSize);
    const float centre = nativeSize.x / 2, bottom = nativeSize.y;
    const GameState& state = GameState::Of(world());
    // The prompt stays while the player stands in the volume with no conversation open (the
    // arrival flag alone lasts a single frame, consumed before this pass).
    const DialogueC* dialogue = gameObject().GetComponent<DialogueC>();
    const bool talking = dialogue && dialogue->showGui;
    if (thisActive && !talking && !showGui && !showError && !state.interacting && !state.freezeAll)
        gui->DrawTexture({centre - 130, bottom - 120, 260, 80}, button);
    if (showError) {
        gui->DrawTexture({80, bottom - 255, 615, 220}, textWindow);
        gui->Label({125, bottom - 220, 500, 200}, engine::GuiContent(errorLog), &textStyle);
        if (gui->Button({590, bottom - 100, 80, 30}, "OK")) showError = false;
    }
}

}  // namespace game
