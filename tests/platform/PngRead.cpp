/*
 * Decodes a PNG into packed RGB, three bytes a pixel whatever channels the file has; on failure
 * the caller's picture stays as it was.
 */
#include "PngRead.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include "StbImage.h"

namespace citydrive::test {

bool readPng(const std::string& file, Picture& out) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(file.c_str(), &w, &h, &channels, 3);
    if (!data) return false;
    out.width = w;
    out.height = h;
    out.rgb.assign(data, data + static_cast<std::size_t>(w) * h * 3);
    stbi_image_free(data);
    return true;
}

} // namespace citydrive::test
