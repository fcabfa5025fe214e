#pragma once
// A platform service plugged into a world (physics, rendering, input, GUI, audio, store).
// The world calls the phase hooks in the frame order documented in World.h.

namespace engine {

class World;

class Subsystem {
public:
    virtual ~Subsystem() = default;

    /// Start of the frame, before any component runs (input polling).
    virtual void FrameBegin() {}
    /// After the components' FixedUpdate of each fixed step (physics, trigger callbacks).
    virtual void FixedStep(float /*fixedDeltaTime*/) {}
    /// After LateUpdate: draw the frame.
    virtual void Draw() {}
    /// Around the components' OnGUI pass.
    virtual void GuiBegin() {}
    /// Before each component's OnGUI (the GUI resets its matrix, skin and enabled flag).
    virtual void ComponentGuiBegin() {}
    virtual void GuiEnd() {}
    /// After deferred destruction and scene loads (committing the settings store).
    virtual void FrameEnd() {}
    /// After a scene has been loaded and its objects awoken.
    virtual void SceneLoaded() {}

protected:
    Subsystem() = default;
};

}  // namespace engine
