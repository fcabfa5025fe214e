#pragma once
// CharacterDataC: the playable characters. A character's index in `player` is its character id,
// kept in StatusC characterId and saved with each slot.

#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"
#include "world/TextDialogue.h"

namespace game {

struct PlayerData {
    std::string playerName;
    engine::Prefab playerPrefab;
    engine::Prefab characterSelectModel;
    TextDialogue description;
    engine::Asset<engine::Texture> guiDescription;

    static void Describe(engine::TypeBuilder<PlayerData>& t) {
        t.Field("playerName", &PlayerData::playerName)
            .Field("playerPrefab", &PlayerData::playerPrefab)
            .Field("characterSelectModel", &PlayerData::characterSelectModel)
            .Field("description", &PlayerData::description)
            .Field("guiDescription", &PlayerData::guiDescription);
    }
};

class CharacterDataC : public engine::Component {
public:
    std::vector<PlayerData> player = std::vector<PlayerData>(3);

    /// The character of `id`, or null when there is none.
    const PlayerData* Find(int id) const {
        return id >= 0 && id < static_cast<int>(player.size()) ? &player[id] : nullptr;
    }

    static void Describe(engine::TypeBuilder<CharacterDataC>& t) { t.Field("player", &CharacterDataC::player); }
};

}  // namespace game
