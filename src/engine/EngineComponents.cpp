#include "engine/EngineComponents.h"

#include "engine/gui/Canvas.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    // each engine area adds its components here
    registry.Register<Canvas>();
    registry.Register<Panel>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<InputField>();
}

}  // namespace engine
