#include "movement/MinimapCameraC.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace game {

void MinimapCameraC::Update() {
    engine::GameObject* followed = target.get();
    if (!followed) {
        target = world().FindWithTag("Player");
        return;
    }
    const engine::vec3 at = followed->transform().position();
    transform().SetPosition({at.x, transform().position().y, at.z});
}

}  // namespace game
