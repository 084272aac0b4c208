#pragma once
// An RGBA8 picture in memory (generated sprites and textures, font atlas, screenshots).
#include <cstdint>
#include <vector>

namespace citydrive {

struct Image2D {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // row 0 is the bottom row (OpenGL's order)

    Image2D() = default;
    Image2D(int w, int h) : width(w), height(h), rgba(static_cast<std::size_t>(w) * h * 4, 0) {}
    std::uint8_t* at(int x, int y) { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    const std::uint8_t* at(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
    void set(int x, int y, float r, float g, float b, float a);
    // The next smaller mipmap level: half the size (at least 1), each pixel the mean of the
    // 2x2 block it covers (a 1-pixel-wide side repeats its pixel).
    Image2D halved() const;
    // Copies `src` into this picture with its bottom-left corner at (x, y).
    void blit(const Image2D& src, int x, int y);
};

} // namespace citydrive
