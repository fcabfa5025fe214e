#include "movement/MinimapCameraC.h"

#include "common/WindowPause.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void MinimapCameraC::Update() {
    // The minimap shares the upper right of the screen with the windows: it steps aside while
    // one of them pauses the game.
    if (auto* view = gameObject().GetComponent<engine::Camera>()) view->SetEnabled(!GamePaused(world()));
    engine::GameObject* followed = target.get();
    if (!followed) {
        target = world().FindWithTag("Player");
        return;
    }
    const engine::vec3 at = followed->transform().position();
    transform().SetPosition({at.x, transform().position().y, at.z});
}

}  // namespace game
