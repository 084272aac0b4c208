/*
 * Writes, shrinks and copies RGBA8 pixels, with bounds checks in set and clipping in blit because
 * at() has none.
 */
#include "platform/Image2D.h"

#include <algorithm>
#include <cstring>

namespace citydrive {
namespace {
// Clamps first, as an out-of-range float would not fit a byte; adding 0.5 rounds to nearest, so
// 0.5 becomes 128.
std::uint8_t byteOf(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
} // namespace

void Image2D::set(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::uint8_t* p = at(x, y);
    p[0] = byteOf(r);
    p[1] = byteOf(g);
    p[2] = byteOf(b);
    p[3] = byteOf(a);
}

Image2D Image2D::halved() const {
    // Odd sizes round down: a width of 5 gives 2, and the last column is not sampled.
    Image2D out(std::max(1, width / 2), std::max(1, height / 2));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, width - 1), x1 = std::min(2 * x + 1, width - 1);
            const int y0 = std::min(2 * y, height - 1), y1 = std::min(2 * y + 1, height - 1);
            for (int c = 0; c < 4; ++c) {
                const int sum = at(x0, y0)[c] + at(x1, y0)[c] + at(x0, y1)[c] + at(x1, y1)[c];
                // Adding 2 rounds the mean: a sum of 2 gives 1, not 0.
                out.at(x, y)[c] = static_cast<std::uint8_t>((sum + 2) / 4);
            }
        }
    return out;
}

void Image2D::blit(const Image2D& src, int x, int y) {
    for (int row = 0; row < src.height; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= height) continue;
        // Clips the row: with x = -3, copying starts at target column 0 from source column 3.
        // Pixels are replaced, alpha included, not blended.
        const int x0 = std::max(0, x), x1 = std::min(width, x + src.width);
        if (x1 <= x0) continue;
        std::memcpy(at(x0, ty), src.at(x0 - x, row), static_cast<std::size_t>(x1 - x0) * 4);
    }
}

} // namespace citydrive
