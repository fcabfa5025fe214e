/*
 * Converts between image files and RGBA pixels in memory by way of stb_image. Loading by path
 * fetches the bytes and then takes the same decoding route as in-memory data. Failures come back
 * as text in the result.
 */
#include "engine/render/Image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>

#include "engine/core/ContentFile.h"

namespace engine {

namespace {

ImageLoadResult FromStb(stbi_uc* data, int width, int height, const std::string& sourceName) {
    ImageLoadResult result;
    if (!data) {
        result.error = "cannot read image '" + sourceName + "': " + stbi_failure_reason();
        return result;
    }
    result.image.width = width;
    result.image.height = height;
    // Widening `width` first keeps the product out of int: 32768 x 32768 x 4 is 4294967296, past
    // INT_MAX.
    result.image.pixels.assign(data, data + std::size_t(width) * height * 4);
    stbi_image_free(data);
    return result;
}

}  // namespace

ImageLoadResult LoadImageFile(const std::string& path) {
    std::string bytes, error;
    if (!ReadContentFile(path, bytes, error)) return {{}, error};
    return DecodeImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), path);
}

ImageLoadResult DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& sourceName) {
    // stb_image takes the length as an int, so a larger size would not survive the cast below.
    if (size > std::size_t(INT_MAX)) {
        return {{}, "cannot read image '" + sourceName + "': file too large"};
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 requests RGBA whatever the file holds; `channels` only receives the file's own
    // count.
    stbi_uc* pixels = stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4);
    return FromStb(pixels, width, height, sourceName);
}

std::string SavePng(const Image& image, const std::string& path) {
    if (image.empty()) return "cannot save '" + path + "': the image is empty";
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
        return "cannot save '" + path + "': the file could not be written";
    }
    return {};
}

}  // namespace engine
