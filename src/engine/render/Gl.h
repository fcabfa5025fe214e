#pragma once

// Engine-internal: the OpenGL API as the renderer uses it. Desktop Linux exports the whole 3.3
// core API from libGL, so prototypes are enough; no loader is needed.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
