#pragma once
// The clock of one world, advanced by World::Step. All values are seconds.

namespace engine {

struct Time {
    /// Game time of this frame (scaled); inside a fixed step it equals fixedDeltaTime.
    float deltaTime = 0;
    /// Real time of this frame, unaffected by the time scale.
    float unscaledDeltaTime = 0;
    /// Game time since the world started; stops while timeScale is 0.
    double time = 0;
    /// Real time since the world started.
    double unscaledTime = 0;
    /// Multiplies game time; 0 stops game time, fixed steps and game-time waits (not real-time ones).
    float timeScale = 1;
    /// Length of one fixed step in game time.
    float fixedDeltaTime = 0.02f;
    /// The longest frame the world accepts; longer frames are clamped so a hitch does not
    /// produce an avalanche of fixed steps.
    float maximumDeltaTime = 1.0f / 3.0f;
    /// Frames stepped so far (the first frame is 1).
    long frameCount = 0;
    /// Fixed steps run so far.
    long fixedStepCount = 0;
    /// True while the fixed-step phase runs.
    bool inFixedStep = false;
};

}  // namespace engine
