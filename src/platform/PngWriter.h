#pragma once
// Writes a picture as a PNG file (stb_image_write).
#include <filesystem>
#include <string>

#include "platform/Image2D.h"

namespace citydrive {

// False with the reason when the file cannot be written.
bool writePng(const std::filesystem::path& file, const Image2D& image, std::string& error);

} // namespace citydrive
