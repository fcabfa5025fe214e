#pragma once
// GlobalConditionC: a condition watcher on one of the game-wide event variables (GameState).
//
// The watcher tests `eventVar[eventId] >= conditionValue` once when it first runs (with
// `checkFromStart`) and every frame (with `keepUpdate`); when it holds, it creates, enables,
// removes or messages `targetObject`, and with `destroyWhenPass` removes its own object.

#include <span>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

/// What a condition watcher does once its condition holds.
enum class EvAction { Spawn = 0, Enable = 1, Delete = 2, None = 3 };

inline std::span<const engine::EnumEntry> DescribeEnum(EvAction) {
    static constexpr engine::EnumEntry entries[] = {{"Spawn", 0}, {"Enable", 1}, {"Delete", 2}, {"None", 3}};
    return entries;
}

class GlobalConditionC : public engine::Component {
public:
    int eventId = 1;
    int conditionValue = 1;
    /// The object acted on; for Spawn, the template copied.
    engine::Prefab targetObject;
    EvAction eventAction = EvAction::Spawn;
    std::string sendMsgTo;
    bool keepUpdate = false;
    bool checkFromStart = true;
    bool destroyWhenPass = true;

    /// Tests the condition and, when it holds, acts once.
    void CheckCondition();

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<GlobalConditionC>& t);

private:
    /// The watched variable; an id outside the table reads as never reached (and says so once).
    bool ConditionHolds();
    bool reportedBadId_ = false;
};

}  // namespace game
