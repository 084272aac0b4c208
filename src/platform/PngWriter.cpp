/*
 * Turns a bottom-up RGBA picture into top-down rows, encodes it to PNG in memory through
 * appendBytes and only then opens the file, so a picture that cannot be encoded leaves an existing
 * file as it was.
 */
#include "platform/PngWriter.h"

#include <cstring>
#include <fstream>
#include <vector>

#include "platform/StbHeaders.h"

namespace citydrive {
namespace {
// The encoder may hand over its output in several blocks, so each one goes after the last.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    out->insert(out->end(), static_cast<unsigned char*>(data), static_cast<unsigned char*>(data) + size);
}
} // namespace

bool writePng(const std::filesystem::path& file, const Image2D& image, std::string& error) {
    if (image.width <= 0 || image.height <= 0) {
        error = "the picture is empty";
        return false;
    }
    // PNG rows run top-down; ours bottom-up.
    std::vector<unsigned char> flipped(image.rgba.size());
    // Bytes per row at four per pixel. In a picture 3 rows high, row 0 lands in row 2.
    const std::size_t row = static_cast<std::size_t>(image.width) * 4;
    for (int y = 0; y < image.height; ++y)
        std::memcpy(&flipped[static_cast<std::size_t>(image.height - 1 - y) * row], image.at(0, y), row);
    std::vector<unsigned char> png;
    if (!stbi_write_png_to_func(appendBytes, &png, image.width, image.height, 4, flipped.data(), static_cast<int>(row))) {
        error = "cannot encode the PNG";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()))) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

} // namespace citydrive
