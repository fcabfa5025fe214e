#include <stb_image.h>

#include "engine/gui/GuiTypes.h"

namespace engine {

std::shared_ptr<GuiTexture> GuiTexture::LoadAsset(const std::filesystem::path& file, World&, std::string& error) {
    // Only the size is read here: the pixels go to the GPU where there is one.
    int w = 0, h = 0, channels = 0;
    if (!stbi_info(file.string().c_str(), &w, &h, &channels)) {
        error = file.string() + ": not a readable picture (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    auto t = std::make_shared<GuiTexture>();
    t->name = file.stem().string();
    t->size = {float(w), float(h)};
    return t;
}

}  // namespace engine
