/*
 * Registers the game-flow component types with the engine's registry and connects the status code
 * to the player record. StatusC receives the writer as a callback.
 */
#include "flow/FlowComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "flow/CharacterDataC.h"
#include "flow/DontDestroyOnloadC.h"
#include "flow/EndingC.h"
#include "flow/GameOverC.h"
#include "flow/MenuButtonC.h"
#include "flow/PlayerRecord.h"
#include "flow/SaveLoadC.h"
#include "flow/SetMainModelC.h"
#include "flow/SettingsWindowC.h"
#include "flow/SpawnPlayerC.h"
#include "flow/StageStartC.h"
#include "flow/TitleC.h"
#include "status/StatusC.h"

namespace game {

void RegisterFlowComponents(engine::ComponentRegistry& registry) {
    registry.Register<CharacterDataC>();
    registry.Register<TitleC>();
    registry.Register<SpawnPlayerC>();
    registry.Register<StageStartC>();
    registry.Register<SetMainModelC>();
    registry.Register<DontDestroyOnloadC>();
    registry.Register<SaveLoadC>();
    registry.Register<GameOverC>();
    registry.Register<MenuButtonC>();
    registry.Register<SettingsWindowC>();
    registry.Register<EndingC>();
    // The player's death writes the rest of the carried-over record from here.
    StatusC::SetCarriedOverWriter([](StatusC& status, engine::SettingsStore& store) {
        // Everything needed comes from the arguments, so the callback captures nothing and serves
        // whichever world the dying player is in. GameOverC::LoadData reads the carried-over
        // record back on a retry.
        WriteCarriedOverRest(status.world(), store, PlayerParts::Of(&status.gameObject()));
    });
}

}  // namespace game
