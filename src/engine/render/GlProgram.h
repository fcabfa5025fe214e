#pragma once

// Engine-internal: one shader program from GLSL sources, for the renderer and the GUI's GL
// renderer alike. Needs a current GL context.

#include <string>

#include "engine/render/Gl.h"

namespace engine {

/// Compiles and links the two stages (each source starts with its #version line). Throws
/// std::runtime_error with the driver's log when a stage does not compile or the program does
/// not link; nothing is left allocated then.
GLuint LinkProgram(const std::string& vertexSource, const std::string& fragmentSource);

}  // namespace engine
