#pragma once
// Reads a PNG for checking screenshots (stb_image, decoding PNG only).
#include <cstdint>
#include <string>
#include <vector>

namespace citydrive::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb; // row 0 is the top row, as in the file
    // Pixel from the bottom-left, as the game's screen points are.
    const std::uint8_t* fromBottom(int x, int y) const {
        return &rgb[(static_cast<std::size_t>(height - 1 - y) * width + x) * 3];
    }
};

// False when the file cannot be read as a PNG.
bool readPng(const std::string& file, Picture& out);

} // namespace citydrive::test
