#pragma once
// CheckPointC: a volume that records where the player touched it as the respawn point used
// after death ("PreviousSave" = 10 with "PlayerX", "PlayerY", "PlayerZ" in the settings store).

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class CheckPointC : public engine::Component {
public:
    engine::ObjectRef player;

    /// Writes the respawn point at the player's position.
    void SaveData();

    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<CheckPointC>& t);
};

}  // namespace game
