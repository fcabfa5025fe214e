#include "ai/AiComponents.h"

#include "ai/AIsetC.h"
#include "engine/scene/ComponentRegistry.h"

namespace game {

void RegisterAiComponents(engine::ComponentRegistry& registry) {
    registry.Register<AIsetC>();
}

}  // namespace game
