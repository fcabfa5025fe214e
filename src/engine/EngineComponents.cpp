/*
 * Registers the engine's built-in component classes with a registry: animation, sound, input,
 * rendering and user interface one by one, physics through a function of its own.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/gui/Canvas.h"
#include "engine/gui/GuiTexture.h"
#include "engine/input/Joystick.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Each Register call makes one class known to the registry, so a new engine component needs its
// own line here.
void RegisterEngineComponents(ComponentRegistry& registry) {
    registry.Register<Animation>();
    registry.Register<Animator>();
    registry.Register<AudioSource>();
    registry.Register<Joystick>();
    registry.Register<Camera>();
    registry.Register<Light>();
    registry.Register<MeshRenderer>();
    registry.Register<RenderSettings>();
    registry.Register<ui::Canvas>();
    registry.Register<ui::Panel>();
    registry.Register<ui::Image>();
    registry.Register<ui::Text>();
    registry.Register<ui::Button>();
    registry.Register<ui::InputField>();
    registry.Register<GuiTexture>();
    // Physics classes are registered as a group, which keeps their list out of this function.
    RegisterPhysicsComponents(registry);
}

}  // namespace engine
