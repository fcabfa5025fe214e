#pragma once
// QuestStatC: the player's quest state and the quest log window.
//
// `questProgress` holds one counter per quest id; `questSlot` is the log, the ids of accepted
// quests packed to the front (0 = empty). With F the quest's finishProgress, a quest is
//   not taken        in no slot, counter below F + 9;
//   active           in a slot, counter below F;
//   ready to report  in a slot, counter at F or more;
//   completed        counter at F + 9 or more (finishing adds 10, so it sits at F + 10).
// Quest id 0 means "no quest" and every operation ignores it. Ids outside the counters or the
// database are refused with one log line. Both arrays are saved with every save record.
//
// The log window opens with the key "q" or OnOffMenu(), pausing the game like every system
// window; it shows each accepted quest with its progress and a "Cancel" button that drops it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace engine {
class Gui;
}

namespace game {

class QuestDataC;
struct Quest;

class QuestStatC : public engine::Component {
public:
    static constexpr int kLogRows = 5;
    /// Finishing a quest adds this to its counter.
    static constexpr int kFinishedBonus = 10;

    /// Whether a counter marks a finished quest: 9 or more past the finish value (one less than the
    /// finishing bonus, so a counter nudged by one still reads as finished).
    static constexpr bool CountsAsCompleted(int counter, int finishProgress) {
        return static_cast<long long>(counter) >= static_cast<long long>(finishProgress) + 9;
    }

    engine::ObjectRef questDataBase;
    std::vector<int> questProgress = std::vector<int>(20, 0);
    std::vector<int> questSlot = std::vector<int>(kLogRows, 0);
    bool menu = false;
    engine::vec2 nativeSize{640, 480};

    /// Puts a quest into the log; true only when the log is full of other quests.
    bool AddQuest(int id);
    /// Advances an active quest by one; true when a counter was raised.
    bool Progress(int id);
    /// Whether `id` is a quest in the log.
    bool CheckQuestSlot(int id);
    /// The counter of `id` while it is in the log, else 0.
    int CheckQuestProgress(int id);
    /// Finishes a quest in the log: its counter rises by 10 and it leaves the log.
    void Clear(int id);
    /// Packs the log to the front, keeping the order.
    void SortQuest();
    /// Opens or closes the quest log window.
    void OnOffMenu();

    /// The database on `questDataBase`, or null (logged once).
    QuestDataC* Database();
    /// The counter of `id` whether or not it is in the log; 0 (and a log line) outside the counters.
    int ProgressOf(int id);
    /// Whether quest `id` has been finished, counted from the database's finish value.
    bool IsCompleted(int id);

    void Start() override;
    void Update() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<QuestStatC>& t);

private:
    /// Whether `id` indexes a counter; logs when not.
    bool HasCounter(int id);
    /// A real quest with a counter and a database record; logs why not otherwise.
    const Quest* Known(int id);
    void DrawLog(engine::Gui& gui);
    void Cancel(int slot);
    bool reportedNoDatabase_ = false;
};

}  // namespace game
