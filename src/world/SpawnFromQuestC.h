#pragma once
// SpawnFromQuestC: a prop that depends on one quest. When it enters the scene (or CheckCondition
// is called, as a giver's "quest taken" message can do) it creates, shows, hides or removes
// `spawnObject`, but only while the quest is in the player's log with its counter in
// [progressAbove, progressBelow).

#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

class QuestStatC;

enum class SpawmQType { Instantiate = 0, Active = 1, Deactivate = 2, Destroy = 3 };

inline std::span<const engine::EnumEntry> DescribeEnum(SpawmQType) {
    static constexpr engine::EnumEntry entries[] = {
        {"Instantiate", 0}, {"Active", 1}, {"Deactivate", 2}, {"Destroy", 3}};
    return entries;
}

class SpawnFromQuestC : public engine::Component {
public:
    int questId = 1;
    /// The object acted on; for Instantiate, the template copied.
    engine::Prefab spawnObject;
    int progressAbove = 0;
    int progressBelow = 9999;
    engine::ObjectRef player;
    SpawmQType by = SpawmQType::Instantiate;

    /// Runs the operation chosen by `by`.
    void CheckCondition();
    /// Creates a copy of `spawnObject` here, named like it.
    void Spawn();
    void Activate();
    void Deactivate();
    /// Removes `spawnObject` from the scene.
    void DeleteObj();

    void Start() override;

    static void Describe(engine::TypeBuilder<SpawnFromQuestC>& t);

private:
    /// Whether the quest is in the log within the progress range.
    bool QuestInRange();
    /// The scene object to act on, or null (logged) when it is missing or only a template.
    engine::GameObject* SceneTarget();
};

}  // namespace game
