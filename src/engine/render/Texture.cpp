/*
 * Turns an image file into a shared Texture; a failed load returns null with the loader's message
 * in `error`.
 */
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Texture> Texture::LoadAsset(const std::filesystem::path& file, World&, std::string& error) {
    ImageLoadResult loaded = LoadImageFile(file.string());
    if (!loaded.ok()) {
        error = loaded.error;
        return nullptr;
    }
    return std::make_shared<Texture>(std::move(loaded.image));
}

}  // namespace engine
