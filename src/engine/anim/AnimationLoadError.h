#pragma once

#include <stdexcept>

namespace engine {

/// Thrown when a clip or animator asset cannot be read; the message names the file and the JSON
/// path of the fault ("content/clips/Run.json: /tracks/1/rotation/0: expected [time, [x, y, z]]").
class AnimationLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
