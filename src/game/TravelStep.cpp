/*
 * Adds a script step that checks the map name, sets the player's arrival point and loads the map,
 * then waits across frames until the new map has run.
 */
#include "game/TravelStep.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/script/ScriptRunner.h"
#include "flow/FlowState.h"
#include "status/StatusC.h"

namespace game {

void AddTravelStep(engine::ScriptRunner& runner) {
    runner.AddStep("travel", [](engine::StepContext& ctx) {
        // The step is called once per frame: 0 starts the load, 1 waits and 2 finishes.
        if (ctx.framesElapsed > 1) return engine::StepStatus::Done;
        if (ctx.framesElapsed == 1) return engine::StepStatus::Running;  // the new map's first frame
        const engine::Json& map = ctx.step["travel"];
        const auto& build = ctx.world.buildScenes();
        if (!map.is_string() || std::find(build.begin(), build.end(), map.get<std::string>()) == build.end()) {
            ctx.failure = "\"travel\" takes a map of the build list, not " + map.dump();
            return engine::StepStatus::Failed;
        }
        // The arrival point is set before the load, so the new map finds it. Without a player or a
        // "spawnPoint" this is skipped.
        if (ctx.step.contains("spawnPoint") && ctx.step["spawnPoint"].is_string())
            if (engine::GameObject* player = FindPlayer(ctx.world))
                if (auto* status = player->GetComponent<StatusC>())
                    status->spawnPointName = ctx.step["spawnPoint"].get<std::string>();
        ctx.world.LoadScene(map.get<std::string>());
        return engine::StepStatus::Running;
    });
}

}  // namespace game
