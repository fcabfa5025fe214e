#pragma once
// EndingC: the ending window. Shown from the moment it enters the scene (a condition watcher
// spawns it when the story's last event is raised); "Back to Title" removes the travelling
// player and loads the title scene.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace game {

class EndingC : public engine::Component {
public:
    std::string heading = "The End";
    std::vector<std::string> lines;
    int titleScene = 0;
    engine::vec2 nativeSize{640, 480};

    void BackToTitle();

    void Start() override;
    void OnGUI() override;

    static void Describe(engine::TypeBuilder<EndingC>& t);
};

}  // namespace game
