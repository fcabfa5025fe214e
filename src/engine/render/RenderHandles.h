#pragma once

#include <cstdint>

namespace engine {

/// A mesh uploaded to the renderer. The default value is no mesh (never drawn).
struct MeshHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(MeshHandle, MeshHandle) = default;
};

/// A texture uploaded to the renderer. The default value means "no texture" (plain white).
struct TextureHandle {
    std::uint32_t id = 0;

    explicit operator bool() const { return id != 0; }
    friend bool operator==(TextureHandle, TextureHandle) = default;
};

/// How a texture is sampled.
struct TextureOptions {
    bool smooth = true;  ///< bilinear filtering with mipmaps; false gives crisp pixels
    bool repeat = true;  ///< tile outside 0..1; false clamps to the edge
};

}  // namespace engine
