#include "platform/GeneratedImages.h"

#include "platform/IconImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace citydrive {
namespace {
constexpr float kPi = 3.14159265358979f;

float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Coverage of a signed distance (negative inside) with a one-pixel soft edge.
float coverage(float dist, float pixel) { return 1 - smooth(-pixel, pixel, dist); }

// Deterministic value noise for textures (same picture on every run and machine).
float hash(int x, int y) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

float starDistance(float x, float y) {
    // Distance-like value for a five-pointed star centred at 0 with outer radius 1.
    const float a = std::atan2(x, y);
    const float r = std::sqrt(x * x + y * y);
    const float seg = 2 * kPi / 5;
    const float local = std::fmod(a + kPi * 2 + seg / 2, seg) - seg / 2;
    const float inner = 0.45f;
    // Edge radius along this angle between outer point (local 0) and inner notch (seg/2).
    const float t = std::abs(local) / (seg / 2);
    const float edge = 1.0f * (1 - t) + inner * t;
    return r - edge * 0.95f;
}

float arrowDistance(float x, float y) {
    // An arrow pointing right (+x): a shaft and a triangular head, in -1..1.
    const float shaft = std::max(std::abs(y) - 0.22f, std::max(-0.85f - x, x - 0.1f));
    const float head = std::max(0.05f - x, (std::abs(y) - (0.9f - x) * (0.7f / 0.85f)) * 0.77f);
    return std::min(shaft, head);
}
} // namespace

const std::vector<std::string>& spriteImageNames() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> all = {"white", "gradient", "star", "arrow", "coin"};
        for (const std::string& icon : iconImageNames()) all.push_back(icon);
        return all;
    }();
    return n;
}

bool isShapeSprite(std::string_view name) { return name == "rounded" || name == "circle"; }

Image2D makeSprite(std::string_view name, int size) {
    Image2D img(size, size);
    if (drawIcon(name, img)) return img;
    const float px = 2.0f / static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2 - 1;
            if (name == "gradient") {
                // White at the top fading to transparent at the bottom (shades, bars).
                img.set(x, y, 1, 1, 1, (v + 1) * 0.5f);
            } else if (name == "star") {
                img.set(x, y, 1, 1, 1, coverage(starDistance(u, v), px * 1.5f));
            } else if (name == "arrow") {
                img.set(x, y, 1, 1, 1, coverage(arrowDistance(u, v), px));
            } else if (name == "coin") {
                // A gold coin with a rim and an embossed star.
                const float r = std::sqrt(u * u + v * v);
                const float a = coverage(r - 0.96f, px);
                const float rim = smooth(0.78f, 0.82f, r);
                const float star = coverage(starDistance(u / 0.55f, v / 0.55f) * 0.55f, px);
                const float shade = 0.85f + 0.15f * (v * 0.7f - u * 0.3f);
                const float gr = (0.98f - 0.1f * rim - 0.08f * star) * shade, gg = (0.78f - 0.12f * rim + 0.06f * star) * shade;
                const float gb = (0.18f - 0.08f * rim + 0.1f * star) * shade;
                img.set(x, y, gr, gg, gb, a);
            } else {
                img.set(x, y, 1, 1, 1, 1);
            }
        }
    return img;
}

Image2D makeTexture(std::string_view name, int size) {
    Image2D img(size, size);
    const float s = static_cast<float>(size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / s, v = (static_cast<float>(y) + 0.5f) / s;
            const float n = hash(x, y);
            if (name == "windows") {
                // One cell: wall around a window; the window is lit (alpha 1) for emission.
                const bool window = u > 0.18f && u < 0.82f && v > 0.28f && v < 0.86f;
                const bool frame = window && (u < 0.21f || u > 0.79f || v < 0.31f || v > 0.83f || std::abs(u - 0.5f) < 0.015f);
                if (frame) img.set(x, y, 0.35f, 0.36f, 0.38f, 0);
                else if (window) {
                    const float sky = 0.25f + 0.35f * v;
                    img.set(x, y, 0.32f * sky + 0.1f, 0.42f * sky + 0.12f, 0.55f * sky + 0.18f, 1);
                } else {
                    const float wall = 0.86f + 0.06f * n - (v < 0.08f ? 0.08f : 0);
                    img.set(x, y, wall, wall, wall * 0.98f, 0);
                }
            } else if (name == "asphalt") {
                const float g = 0.78f + 0.22f * n;
                img.set(x, y, g, g, g, 1);
            } else if (name == "grass") {
                const float g = 0.8f + 0.2f * n;
                img.set(x, y, 0.35f * g, 0.62f * g, 0.25f * g, 1);
            } else if (name == "checker") {
                const bool c = ((x * 8 / size) + (y * 8 / size)) % 2 == 0;
                img.set(x, y, c ? 1.0f : 0.2f, c ? 1.0f : 0.2f, c ? 1.0f : 0.2f, 1);
            } else if (name == "concrete") {
                const float g = 0.85f + 0.15f * n - ((x % (size / 4)) == 0 || (y % (size / 4)) == 0 ? 0.2f : 0);
                img.set(x, y, g, g, g * 0.97f, 1);
            } else if (name == "bricks") {
                const int row = y * 8 / size;
                const int off = (row % 2) * (size / 8);
                const bool mortar = (y % (size / 8)) < 2 || ((x + off) % (size / 4)) < 2;
                const float g = 0.9f + 0.1f * n;
                if (mortar) img.set(x, y, 0.8f, 0.78f, 0.74f, 1);
                else img.set(x, y, 0.72f * g, 0.36f * g, 0.28f * g, 1);
            } else {
                img.set(x, y, 1, 1, 1, 1);
            }
        }
    return img;
}

} // namespace citydrive
