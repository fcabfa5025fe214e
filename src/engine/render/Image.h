#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// An 8-bit RGBA picture in CPU memory, rows stored top row first (the order image files use).
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  ///< width * height * 4 bytes

    bool empty() const { return width == 0 || height == 0; }

    /// The RGBA value at column x, row y (row 0 is the top row).
    const std::uint8_t* At(int x, int y) const { return &pixels[(std::size_t(y) * width + x) * 4]; }
};

/// Result of decoding an image: the image, or a message saying why it could not be read.
struct ImageLoadResult {
    Image image;
    std::string error;  ///< empty on success

    bool ok() const { return error.empty(); }
};

/// Decodes a PNG, JPEG, BMP or TGA file into RGBA. Never throws; failures name the file.
ImageLoadResult LoadImageFile(const std::string& path);

/// Decodes an in-memory image file (same formats). `sourceName` only labels error messages.
ImageLoadResult DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& sourceName);

/// Writes `image` as a PNG file. Returns an error message, or an empty string on success.
std::string SavePng(const Image& image, const std::string& path);

}  // namespace engine
