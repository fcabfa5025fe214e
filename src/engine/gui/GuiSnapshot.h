#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/vector_uint4_sized.hpp>
#include "engine/core/Math.h"

#include "engine/gui/GuiTypes.h"

namespace engine {

class GuiSurface;

/// Draws GUI frames through GL into an offscreen context of its own and saves them as PNG
/// files, so the look of the GUI can be checked where no window is open (SDL's offscreen video
/// driver on Mesa). The game's window draws the GUI with GuiSurface::RenderGl instead.
/// A surface keeps its GL objects in the snapshot's context once captured: destroy the
/// surface (or call its ReleaseGl) before the snapshot.
class GuiSnapshot {
public:
    /// Opens a hidden `width` × `height` GL 3.3 context; see ok() and error().
    GuiSnapshot(int width, int height);
    ~GuiSnapshot();
    GuiSnapshot(const GuiSnapshot&) = delete;
    GuiSnapshot& operator=(const GuiSnapshot&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    /// Puts RGBA pixels (rows top to bottom) on the GPU as a picture the GUI can draw. The
    /// texture lives as long as this snapshot.
    GuiTexture MakeTexture(std::string name, int width, int height, const std::vector<std::uint8_t>& rgba);

    /// Clears to `background`, draws the surface's last finished frame, reads the picture back
    /// and, when `pngPath` is not empty, writes it there. False (see error()) on failure.
    bool Capture(GuiSurface& surface, Color background, const std::string& pngPath = {});
    /// RGBA of a pixel of the last capture, (0, 0) being the top-left corner.
    glm::u8vec4 PixelAt(int x, int y) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string error_;
};

}  // namespace engine
