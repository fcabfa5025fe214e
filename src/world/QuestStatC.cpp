/*
 * Keeps the player's accepted quests and their counters, and draws the log window over them. A
 * quest enters a slot through AddQuest, is raised by Progress up to its finish value, and leaves
 * either through Clear, which marks the counter as finished, or through Cancel, which zeroes it.
 * Both removals end in SortQuest, because AddQuest relies on the slots being packed. Finish values
 * come from the quest database, so most operations go through Known, which checks the counter and
 * the record together.
 */
#include "world/QuestStatC.h"

#include <algorithm>
#include <limits>
#include <string>

#include "common/WindowPause.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "world/QuestDataC.h"

namespace game {

void QuestStatC::Describe(engine::TypeBuilder<QuestStatC>& t) {
    t.Field("questDataBase", &QuestStatC::questDataBase)
        .Field("questProgress", &QuestStatC::questProgress)
        .Field("questSlot", &QuestStatC::questSlot)
        .Field("menu", &QuestStatC::menu)
        .Field("nativeSize", &QuestStatC::nativeSize)
        .Method("AddQuest", &QuestStatC::AddQuest)
        .Method("Progress", &QuestStatC::Progress)
        .Method("CheckQuestSlot", &QuestStatC::CheckQuestSlot)
        .Method("CheckQuestProgress", &QuestStatC::CheckQuestProgress)
        .Method("Clear", &QuestStatC::Clear)
        .Method("SortQuest", &QuestStatC::SortQuest)
        .Method("OnOffMenu", &QuestStatC::OnOffMenu);
}

QuestDataC* QuestStatC::Database() {
    QuestDataC* data = questDataBase ? questDataBase->GetComponent<QuestDataC>() : nullptr;
    if (!data && !reportedNoDatabase_) {
        world().log().Error(gameObject().name() + ".QuestStatC: the quest database object has no QuestDataC");
        reportedNoDatabase_ = true;
    }
    return data;
}

bool QuestStatC::HasCounter(int id) {
    if (id >= 0 && id < static_cast<int>(questProgress.size())) return true;
    // Counters restored shorter than the database grow to it: every quest it holds can be played.
    if (QuestDataC* data = id > 0 ? Database() : nullptr; data && data->Find(id)) {
        // Find accepted an id past the last counter, so the database is the longer of the two and
        // this resize can only grow. With 20 counters, 25 records and id 22 it adds five zeros and
        // keeps the existing values.
        questProgress.resize(data->questData.size(), 0);
        return true;
    }
    world().log().Error(gameObject().name() + ".QuestStatC: quest id " + std::to_string(id) +
                        " has no progress counter (ids 0 to " +
                        std::to_string(static_cast<int>(questProgress.size()) - 1) + ")");
    return false;
}

// The counter is checked first, and grown if need be, so a non-null result means questProgress[id]
// can be indexed. Id 0 can pass both checks, so callers filter it out beforehand.
const Quest* QuestStatC::Known(int id) {
    if (!HasCounter(id)) return nullptr;
    QuestDataC* data = Database();
    return data ? data->Record(id, gameObject().name() + ".QuestStatC") : nullptr;
}

int QuestStatC::ProgressOf(int id) {
    return HasCounter(id) ? questProgress[id] : 0;
}

bool QuestStatC::IsCompleted(int id) {
    const Quest* quest = id != 0 ? Known(id) : nullptr;
    // With a finish value of 5, a finished quest sits at 15 and passes the threshold of 14, while
    // one ready to report at 5 does not.
    return quest && CountsAsCompleted(questProgress[id], quest->finishProgress);
}

void QuestStatC::Start() {
    // A database longer than the counters gets a counter for every quest; counters already held
    // (restored from a save) keep their values.
    if (QuestDataC* data = Database(); data && data->questData.size() > questProgress.size())
        questProgress.resize(data->questData.size(), 0);
}

// False covers a quest just added, one already in the log, a completed one and an unknown id
// alike; CheckQuestSlot tells whether the quest is in the log afterwards.
bool QuestStatC::AddQuest(int id) {
    if (id == 0) return false;
    if (!Known(id)) return false;
    // Taking a finished quest again would let it be reported (and paid) a second time.
    if (IsCompleted(id)) {
        world().log().Info("Quest " + std::to_string(id) + " is already completed");
        return false;
    }
    // The scan stops at the first empty slot, so it sees a duplicate only while the log is packed
    // to the front.
    for (int& slot : questSlot) {
        if (slot == id) {
            world().log().Info("You Already Accept this Quest");
            return false;
        }
        if (slot == 0) {
            slot = id;
            return false;
        }
    }
    world().log().Info("Full");
    return true;
}

bool QuestStatC::Progress(int id) {
    if (id == 0 || !CheckQuestSlot(id)) return false;
    const Quest* quest = Known(id);
    if (!quest) return false;
    bool raised = false;
    for (std::size_t i = 0; i < questSlot.size(); ++i) {
        if (questSlot[i] != id) continue;
        // The cap keeps extra steps out of the completed range: with a finish value of 5, the step
        // from 4 gives 5 and the next one returns false.
        if (questProgress[id] < quest->finishProgress) {
            ++questProgress[id];
            raised = true;
        }
        world().log().Info("Quest Slot = " + std::to_string(i));
    }
    return raised;
}

bool QuestStatC::CheckQuestSlot(int id) {
    return id != 0 && std::find(questSlot.begin(), questSlot.end(), id) != questSlot.end();
}

int QuestStatC::CheckQuestProgress(int id) {
    return CheckQuestSlot(id) ? ProgressOf(id) : 0;
}

// Whether the quest is ready to report is not tested here; the caller must do that first.
void QuestStatC::Clear(int id) {
    if (!CheckQuestSlot(id) || !HasCounter(id)) return;
    for (std::size_t i = 0; i < questSlot.size(); ++i) {
        if (questSlot[i] != id) continue;
        int& counter = questProgress[id];
        // The limit is tested before adding, since signed overflow is undefined; a counter too
        // close to the maximum stops there.
        counter = counter > std::numeric_limits<int>::max() - kFinishedBonus ? std::numeric_limits<int>::max()
                                                                             : counter + kFinishedBonus;
        questSlot[i] = 0;
        SortQuest();
        world().log().Info("Quest Slot = " + std::to_string(i));
    }
}

void QuestStatC::SortQuest() {
    // For example {4, 0, 7, -1, 2} becomes {4, 7, 2, 0, 0}. Negative ids turn into 0 because
    // AddQuest takes only 0 as a free slot.
    std::stable_partition(questSlot.begin(), questSlot.end(), [](int id) { return id > 0; });
    std::replace_if(
        questSlot.begin(), questSlot.end(), [](int id) { return id <= 0; }, 0);
}

void QuestStatC::OnOffMenu() {
    // Closing comes before the pause test, because this window itself holds the game paused while
    // it is open.
    if (menu) {
        menu = false;
        ResumeFromWindow(world());
        return;
    }
    if (GamePaused(world())) return;  // another window holds the game
    menu = true;
    PauseForWindow(world());
}

// The slot must be a valid index; DrawLog passes only rows it has bounded. Zeroing the counter
// means a quest taken again starts from nothing.
void QuestStatC::Cancel(int slot) {
    const int id = questSlot[slot];
    if (id > 0 && id < static_cast<int>(questProgress.size())) questProgress[id] = 0;
    questSlot[slot] = 0;
    SortQuest();
}

void QuestStatC::Update() {
    const engine::Input* input = world().Get<engine::Input>();
    if (input && input->GetKeyDown(engine::Key::Q)) OnOffMenu();
}

void QuestStatC::OnGUI() {
    engine::Gui* gui = world().Get<engine::Gui>();
    if (!gui || !menu) return;
    gui->ScaleToScreen(nativeSize);
    DrawLog(*gui);
}

void QuestStatC::DrawLog(engine::Gui& gui) {
    // 335 tall rather than 385: the taller box ran 45 pixels past the bottom of the 480-pixel
    // screen, and the five rows end inside the shorter one.
    gui.Box({260, 140, 280, 335}, "Quest Log");
    if (gui.Button({490, 142, 30, 30}, "X")) {
        OnOffMenu();
        return;
    }
    QuestDataC* data = Database();
    for (int k = 0; k < kLogRows && k < static_cast<int>(questSlot.size()); ++k) {
        const int id = questSlot[k];
        if (id <= 0) continue;
        // Find and the direct counter read stay silent, where Record and ProgressOf could log an
        // error on each draw. Without a record the row still appears, as "Quest 7" with a finish
        // value of 0, and can be cancelled.
        const Quest* quest = data ? data->Find(id) : nullptr;
        const int progress = id < static_cast<int>(questProgress.size()) ? questProgress[id] : 0;
        const float row = 60.0f * k;
        gui.Label({275, 185 + row, 280, 40}, quest ? quest->questName : "Quest " + std::to_string(id));
        gui.Label({275, 210 + row, 280, 40}, (quest ? quest->description : std::string()) + " (" +
                                                 std::to_string(progress) + " / " +
                                                 std::to_string(quest ? quest->finishProgress : 0) + ")");
        if (gui.Button({450, 195 + row, 64, 32}, "Cancel")) {
            Cancel(k);
            return;  // the rows below moved up; draw them next frame
        }
    }
}

}  // namespace game
