#pragma once

// Engine-internal: the SDL and GL handles behind engine::Window, for engine code that drives
// them directly (the GUI backend initialises Dear ImGui with them). Not for game code.

#include "engine/render/Window.h"

struct SDL_Window;

namespace engine {

struct Window::Native {
    SDL_Window* window = nullptr;
    void* glContext = nullptr;  ///< an SDL_GLContext
    /// The #version line for shaders compiled on this context (e.g. by the GUI backend).
    const char* glslVersion = "#version 330 core";
    GlApi api = GlApi::Desktop33;
};

}  // namespace engine
