#pragma once
// GlobalConditionC: the game-wide state that scripted world events share, and, as a scene
// component, a condition watcher on one of its event variables.
//
// The state is static on purpose: one copy for the whole program, untouched by map loads, read
// and written directly by the components that need it (dialogue, mounts, shops, gates, the save
// data). Tests put it back to its start values with ResetGlobalState().
//
// The watcher tests `eventVar[eventId] >= conditionValue` once when it first runs (with
// `checkFromStart`) and every frame (with `keepUpdate`); when it holds, it creates, enables,
// removes or messages `targetObject`, and with `destroyWhenPass` removes its own object.

#include <array>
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
    static constexpr int kEventVarCount = 20;

    // Program-wide state ---------------------------------------------------------------------
    /// Event variables by event id; saved with each slot.
    static std::array<int, kEventVarCount> eventVar;
    /// A conversation that does not pause time is open: characters hold still.
    static bool freezeAll;
    /// The player rides a mount: player input, attacks and ailments stop.
    static bool freezePlayer;
    /// A shop or crafting window is open.
    static bool interacting;
    /// Character id chosen on the title screen.
    static int playerId;

    /// Puts the program-wide state back to its start values (for tests and fresh runs).
    static void ResetGlobalState();

    // Condition watcher ------------------------------------------------------------------------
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
