#pragma once
// The part of a character motor that a launching hit uses: an upward and backward push.
// Only characters whose motor implements this can be launched.

namespace game {

class LaunchableMotor {
public:
    /// Pushes the character up with `force` for `jtime` seconds and back with `bforce`.
    virtual void BounceUp(float force, float jtime, float bforce) = 0;

protected:
    ~LaunchableMotor() = default;
};

}  // namespace game
