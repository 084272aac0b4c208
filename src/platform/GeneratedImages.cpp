#include "platform/GeneratedImages.h"

#include "platform/IconImages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace citydrive {
namespace {
constexpr float kPi = 3.14159265358979f;

// Eases from 0 at e0 to 1 at e1 with a flat slope at both ends. The edges must differ, because
// their difference is the divisor.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Coverage of a signed distance (negative inside) with a one-pixel soft edge.
float coverage(float dist, float pixel) { return 1 - smooth(-pixel, pixel, dist); }

// Deterministic value noise for textures (same picture on every run and machine).
float hash(int x, int y) {
    // Unsigned arithmetic wraps by definition, so large or negative coordinates still give a
    // defined result; signed overflow would not.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u + static_cast<std::uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    // Keeps 16 bits and divides by their largest value, so the result runs from 0 to 1 inclusive.
    return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// Folds the angle into one of five equal sectors, then compares the radius with the star's edge at
// that angle. The angle is measured from +y, so one point faces up.
float starDistance(float x, float y) {
    // Distance-like value for a five-pointed star centred at 0 with outer radius 1.
    const float a = std::atan2(x, y);
    const float r = std::sqrt(x * x + y * y);
    const float seg = 2 * kPi / 5;
    // The added full turn keeps fmod's argument positive, as atan2 can return down to -pi. The
    // result runs from -seg/2 to seg/2, with 0 on a point of the star.
    const float local = std::fmod(a + kPi * 2 + seg / 2, seg) - seg / 2;
    const float inner = 0.45f;
    // Edge radius along this angle between outer point (local 0) and inner notch (seg/2).
    const float t = std::abs(local) / (seg / 2);
    // The edge falls linearly from 1 at a point to 0.45 at a notch; after the 0.95 scale that is
    // 0.95 and 0.4275, which leaves a margin for the soft edge.
    const float edge = 1.0f * (1 - t) + inner * t;
    return r - edge * 0.95f;
}

// Distance-like value of a box of half-size (hx, hy) centred at (cx, cy).
float boxDistance(float x, float y, float cx, float cy, float hx, float hy) {
    return std::max(std::abs(x - cx) - hx, std::abs(y - cy) - hy);
}

// A marker's pointer: a wide arrowhead pointing up (+y), in -1..1.
float pointerDistance(float x, float y) {
    const float outer = std::max(-0.85f - y, (std::abs(x) * 0.95f + y) - 0.8f);
    const float notch = (std::abs(x) * 0.95f + y) - 0.05f; // the cut-out behind the point
    return std::max(outer, -std::max(notch, -0.45f - y));
}

// A car seen from the side: body, cabin, two wheels cut in.
float carDistance(float x, float y) {
    const float body = boxDistance(x, y, 0, -0.15f, 0.9f, 0.22f);
    const float cabin = std::max(boxDistance(x, y, -0.05f, 0.18f, 0.45f, 0.2f), std::abs(x + 0.05f) * 0.9f + y - 0.62f);
    const float wheels = std::min(std::hypot(x + 0.5f, y + 0.38f), std::hypot(x - 0.5f, y + 0.38f)) - 0.2f;
    return std::min(std::min(body, cabin), wheels);
}

// Taking max intersects half-planes and min unites the two parts. The shaft ends at x = 0.1 and
// the head starts at 0.05, so they overlap and no seam shows.
float arrowDistance(float x, float y) {
    // An arrow pointing right (+x): a shaft and a triangular head, in -1..1.
    const float shaft = std::max(std::abs(y) - 0.22f, std::max(-0.85f - x, x - 0.1f));
    // The head's half-height shrinks from 0.7 at x = 0.05 to 0 at the tip, x = 0.9. The factor
    // 0.77 turns the vertical gap to the slanted side into roughly the perpendicular distance.
    const float head = std::max(0.05f - x, (std::abs(y) - (0.9f - x) * (0.7f / 0.85f)) * 0.77f);
    return std::min(shaft, head);
}
} // namespace

const std::vector<std::string>& spriteImageNames() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> all = {"white", "gradient", "star", "arrow", "coin", "pointer", "pointer_far", "car"};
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
            } else if (name == "pointer") {
                img.set(x, y, 1, 1, 1, coverage(pointerDistance(u, v), px));
            } else if (name == "pointer_far") {
                // The same arrowhead small at the top of the square: an image the size of the
                // marker's ring, turned about its centre, points outwards from the badge.
                constexpr float sx = 0.28f, sy = 0.245f, cy = 1 - sy;
                img.set(x, y, 1, 1, 1, coverage(pointerDistance(u / sx, (v - cy) / sy) * sy, px));
            } else if (name == "car") {
                img.set(x, y, 1, 1, 1, coverage(carDistance(u, v), px));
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

namespace {
// Eight cells (4 by 2) of a spinning neon wheel: cell k lights the spoke at k * 45 degrees.
void flipbookPixel(Image2D& img, int x, int y, int size) {
    const int cw = size / 4, ch = size / 2;
    // Texture rows run bottom-up: the top row holds cells 0 to 3.
    const int cell = (x / cw) + (1 - y / ch) * 4;
    const float u = (static_cast<float>(x % cw) + 0.5f) / static_cast<float>(cw) * 2 - 1;
    const float v = (static_cast<float>(y % ch) + 0.5f) / static_cast<float>(ch) * 2 - 1;
    const float r = std::sqrt(u * u + v * v);
    const float ring = std::abs(r - 0.72f) < 0.09f ? 1.0f : 0.0f;
    const float spokeAngle = static_cast<float>(cell) * kPi / 4;
    const float along = u * std::sin(spokeAngle) + v * std::cos(spokeAngle);
    const float across = std::abs(u * std::cos(spokeAngle) - v * std::sin(spokeAngle));
    const float spoke = along > 0.05f && along < 0.66f && across < 0.13f ? 1.0f : 0.0f;
    const float hub = r < 0.16f ? 1.0f : 0.0f;
    const float glow = std::max({ring * 0.8f, spoke, hub});
    // Alpha is the emission mask: the neon lights itself.
    if (glow > 0) img.set(x, y, 1.0f, 0.35f + 0.5f * spoke, 0.75f - 0.5f * spoke, 1);
    else img.set(x, y, 0.08f, 0.06f, 0.12f, 0);
}

// Four posters stacked top to bottom (a 1 by 4 sheet): sunset, soda, city skyline, sale.
void billboardPixel(Image2D& img, int x, int y, int size) {
    const int ph = size / 4;
    const int poster = 3 - y / ph;
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
    const float v = (static_cast<float>(y % ph) + 0.5f) / static_cast<float>(ph);
    const bool frame = u < 0.02f || u > 0.98f || v < 0.04f || v > 0.96f;
    if (frame) {
        img.set(x, y, 0.12f, 0.12f, 0.14f, 0);
        return;
    }
    float r = 1, g = 1, b = 1;
    switch (poster) {
    case 0: { // sunset over the sea
        const float sun = std::hypot((u - 0.7f) * 2.0f, v - 0.45f) < 0.22f ? 1.0f : 0.0f;
        r = 0.98f, g = 0.45f + 0.4f * v, b = 0.3f + 0.3f * v;
        if (v < 0.35f) r = 0.1f, g = 0.35f + v, b = 0.6f;
        if (sun > 0 && v >= 0.35f) r = 1, g = 0.93f, b = 0.5f;
        if (u > 0.08f && u < 0.45f && std::abs(v - 0.72f) < 0.07f) r = g = b = 1; // a title bar
        break;
    }
    case 1: { // a soda bottle on red
        r = 0.85f, g = 0.1f, b = 0.12f;
        const float bx = std::abs(u - 0.3f), neck = v > 0.7f ? 0.03f : 0.07f;
        if (bx < neck && v > 0.12f && v < 0.88f) r = 0.2f, g = 0.1f, b = 0.05f;
        if (u > 0.5f && u < 0.92f && std::abs(v - 0.6f) < 0.08f) r = g = b = 1;
        if (u > 0.5f && u < 0.8f && std::abs(v - 0.35f) < 0.05f) r = 1, g = 0.85f, b = 0.2f;
        break;
    }
    case 2: { // the city skyline at night
        r = 0.08f, g = 0.12f, b = 0.3f + 0.3f * v;
        const int col = static_cast<int>(u * 14);
        const float height = 0.25f + 0.5f * hash(col, 7);
        if (v < height) {
            r = g = b = 0.05f;
            if ((static_cast<int>(u * 90) % 3 == 0) && (static_cast<int>(v * 40) % 3 == 0)) r = 1, g = 0.85f, b = 0.4f;
        }
        break;
    }
    default: { // a sale: diagonal stripes and a big bar
        const bool stripe = static_cast<int>((u + v) * 10) % 2 == 0;
        r = stripe ? 1.0f : 0.95f, g = stripe ? 0.82f : 0.6f, b = 0.1f;
        if (std::abs(v - 0.5f) < 0.16f && u > 0.12f && u < 0.88f) r = 0.9f, g = 0.1f, b = 0.1f;
        if (std::abs(v - 0.5f) < 0.05f && u > 0.2f && u < 0.8f) r = g = b = 1;
        break;
    }
    }
    // Posters are lit from behind at night: a faint emission everywhere.
    img.set(x, y, r, g, b, 0.35f);
}
} // namespace

int textureSize(std::string_view name) {
    if (name == "white") return 4;
    if (name == "billboard" || name == "flipbook") return 256;
    return 128;
}

Image2D makeTexture(std::string_view name, int size) {
    if (name == "flipbook" || name == "billboard") {
        Image2D img(size, size);
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) (name == "flipbook" ? flipbookPixel : billboardPixel)(img, x, y, size);
        return img;
    }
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
            } else if (name == "office") {
                // Glass curtain wall: one pane between thin mullions, lit a little (alpha).
                const bool mullion = u < 0.05f || u > 0.95f || v < 0.06f || v > 0.94f;
                if (mullion) img.set(x, y, 0.55f, 0.57f, 0.6f, 0);
                else {
                    const float sky = 0.35f + 0.45f * v + 0.06f * n;
                    img.set(x, y, 0.25f * sky + 0.12f, 0.38f * sky + 0.16f, 0.5f * sky + 0.22f, 0.6f);
                }
            } else if (name == "apartment") {
                // Brick-coloured wall, a tall window and a balcony rail across its foot.
                const bool window = u > 0.22f && u < 0.78f && v > 0.2f && v < 0.82f;
                const bool rail = v > 0.16f && v < 0.36f && u > 0.12f && u < 0.88f &&
                                  (v > 0.32f || static_cast<int>(u * 24) % 3 == 0);
                const bool slab = v > 0.12f && v < 0.17f && u > 0.1f && u < 0.9f;
                if (rail || slab) img.set(x, y, 0.92f, 0.92f, 0.9f, 0);
                else if (window) {
                    const float sky = 0.3f + 0.3f * v;
                    img.set(x, y, 0.3f * sky + 0.12f, 0.36f * sky + 0.14f, 0.45f * sky + 0.2f, 1);
                } else {
                    const float g = 0.88f + 0.08f * n;
                    img.set(x, y, 0.78f * g, 0.55f * g, 0.45f * g, 0);
                }
            } else if (name == "shopfront") {
                // A shop's glass front under a striped awning.
                const bool awning = v > 0.74f && v < 0.92f;
                const bool glass = v > 0.08f && v < 0.7f && u > 0.06f && u < 0.94f && std::abs(u - 0.5f) > 0.02f;
                if (awning) {
                    const bool stripe = static_cast<int>(u * 8) % 2 == 0;
                    img.set(x, y, stripe ? 0.85f : 0.95f, stripe ? 0.2f : 0.93f, stripe ? 0.18f : 0.88f, 0);
                } else if (glass) {
                    const float k = 0.55f + 0.25f * v + 0.05f * n;
                    img.set(x, y, 0.5f * k + 0.2f, 0.55f * k + 0.2f, 0.55f * k + 0.22f, 1);
                } else {
                    const float g = 0.3f + 0.05f * n;
                    img.set(x, y, g, g * 0.95f, g * 0.9f, 0);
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
