#include "engine/EngineComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/gui/Canvas.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Animation>();
    registry.Register<Animator>();
    registry.Register<Canvas>();
    registry.Register<Panel>();
    registry.Register<Image>();
    registry.Register<Text>();
    registry.Register<Button>();
    registry.Register<InputField>();
}

}  // namespace engine
