#pragma once
// QuestProgressiveC: advances one quest by one step. `Auto` counts once as soon as the object
// enters the scene (on a monster's death body it counts a kill of that kind); `Trigger` counts
// when the player touches the object, which then disappears, but only if the step counted.

#include <span>

#include "engine/scene/Component.h"
#include "engine/scene/Handles.h"

namespace game {

enum class progressType { Auto = 0, Trigger = 1 };

inline std::span<const engine::EnumEntry> DescribeEnum(progressType) {
    static constexpr engine::EnumEntry entries[] = {{"Auto", 0}, {"Trigger", 1}};
    return entries;
}

class QuestProgressiveC : public engine::Component {
public:
    int questId = 1;
    engine::ObjectRef player;
    progressType type = progressType::Auto;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;

    static void Describe(engine::TypeBuilder<QuestProgressiveC>& t);

private:
    bool counted_ = false;
};

}  // namespace game
