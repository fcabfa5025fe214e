#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/Image.h"
#include "engine/render/RenderHandles.h"

namespace engine {

class World;

/// A picture asset (content/textures/<name>.png), kept in CPU memory and uploaded by the
/// graphics subsystem the first time something draws it, so it also exists without graphics.
class Texture {
public:
    static constexpr const char* kAssetFolder = "textures";
    static constexpr const char* kAssetExtension = ".png";
    static std::shared_ptr<Texture> LoadAsset(const std::filesystem::path& file, World& world, std::string& error);

    explicit Texture(Image image, TextureOptions options = {}) : image_(std::move(image)), options_(options) {}

    const Image& image() const { return image_; }
    int width() const { return image_.width; }
    int height() const { return image_.height; }
    TextureOptions options() const { return options_; }

private:
    Image image_;
    TextureOptions options_;
};

}  // namespace engine
