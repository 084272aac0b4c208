/*
 * Draws icons by arithmetic: shape functions give a signed distance, negative inside, for a point
 * in -1..1 with y up, and cover turns it into soft-edged alpha. Shapes are joined with min,
 * intersected with max, and cut out with max of a negated distance. drawIcon sends "car_" names to
 * drawCar, which paints in colour, and matches other names to one shape function. An unknown name
 * returns false before any pixel is written, so makeSprite can go on to its own shapes.
 */
#include "platform/IconImages.h"

#include <algorithm>
#include <cmath>

namespace citydrive {
namespace {

struct Rgb {
    float r, g, b;
};

// Rises from 0 at e0 to 1 at e1 along an S-curve; the two must differ because their difference is
// the divisor. In cover a distance of 0 gives t = 0.5 and so half coverage exactly on the outline.
float smooth(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Coverage of a signed distance (negative inside) with a soft edge of `px`.
float cover(float d, float px) { return 1 - smooth(-px, px, d); }

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }
// `round` softens the corners without growing the box: the sides are pulled in by it and the final
// subtraction pushes them out again. With hw 0.55 and round 0.1, the point 0.55 from the centre
// has qx = 0.1 and a distance of 0.
float box(float x, float y, float cx, float cy, float hw, float hh, float round = 0) {
    const float qx = std::abs(x - cx) - hw + round, qy = std::abs(y - cy) - hh + round;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - round;
}
// A segment of width 2 * r from (ax, ay) to (bx, by).
float segment(float x, float y, float ax, float ay, float bx, float by, float r) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    // The nearest point on the line, as a part of its length; the clamp keeps it between the ends,
    // which makes them round. The ends must differ, or this divides by zero.
    const float h = std::clamp((px * dx + py * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(px - dx * h, py - dy * h) - r;
}
// A triangle pointing left (dir -1) or right (dir 1), centred at (cx, 0).
float triangle(float x, float y, float cx, float dir, float size) {
    const float lx = (x - cx) * dir; // pointing +x in local terms
    // Edges: back edge at lx = -size/2, two slanted edges meeting at lx = size/2.
    const float back = -lx - size * 0.5f;
    // The slanted edge's gradient is (1, 2), of length sqrt(5); dividing by it gives a true
    // distance, so the edge is as soft as the back one.
    const float slope = (std::abs(y) * 2 + lx - size * 0.5f) / std::sqrt(5.0f);
    return std::max(back, slope);
}

float wheelShape(float x, float y, float scale) {
    // The point is shrunk into the wheel's own units and the result scaled back, so the soft edge
    // stays one pixel wide at any scale.
    x /= scale, y /= scale;
    const float r = std::hypot(x, y);
    const float rim = std::abs(r - 0.82f) - 0.11f;
    const float hub = r - 0.22f;
    float spokes = segment(x, y, -0.8f, 0.05f, 0.8f, 0.05f, 0.09f);
    spokes = std::min(spokes, segment(x, y, 0, 0, 0, -0.8f, 0.09f));
    return std::min({rim, hub, spokes}) * scale;
}

float arrowsShape(float x, float y) {
    return std::min(triangle(x, y, -0.42f, -1, 0.62f), triangle(x, y, 0.42f, 1, 0.62f));
}

float padlock(float x, float y) {
    const float body = box(x, y, 0, -0.3f, 0.55f, 0.42f, 0.1f);
    const float arc = std::abs(circle(x, y, 0, 0.18f, 0.33f)) - 0.09f;
    // Above the body's top (0.12) the whole ring counts; below it the ring is clipped to a box so
    // that it does not close into a circle.
    const float shackle = y > 0.12f ? arc : std::max(arc, box(x, y, 0, 0, 0.45f, 0.2f));
    const float keyhole = std::min(circle(x, y, 0, -0.24f, 0.1f), box(x, y, 0, -0.42f, 0.04f, 0.14f));
    // The 1.0 stands for "far outside", which leaves the body alone to decide below -0.05. The
    // keyhole is cut last, out of the joined shape.
    return std::max(std::min(body, y > -0.05f ? shackle : 1.0f), -keyhole);
}

float tick(float x, float y) {
    // Both strokes share the point (-0.15, -0.42), so their round ends overlap and leave no gap at
    // the corner.
    return std::min(segment(x, y, -0.55f, 0.0f, -0.15f, -0.42f, 0.13f),
                    segment(x, y, -0.15f, -0.42f, 0.6f, 0.45f, 0.13f));
}

float house(float x, float y) {
    const float walls = box(x, y, 0, -0.35f, 0.5f, 0.4f);
    // 1.35 is about the length of the gradient (0.9, 1), keeping the slope's edge soft by one
    // pixel. At its foot, y = -0.05, the roof reaches |x| = 0.78, well past the walls' 0.5.
    const float roof = std::max(-(y + 0.05f), (std::abs(x) * 0.9f + y - 0.65f) / 1.35f);
    const float door = box(x, y, 0, -0.52f, 0.13f, 0.23f);
    return std::max(std::min(walls, roof), -door);
}

// A car from the side, facing right, in -1..1: body length `len`, roof from `roofFrom` to `roofTo`
// (as parts of the body's length), roof height `roof`.
struct CarLook {
    Rgb paint;
    // The looks in drawIcon fill these by position, so their order matters. `nose` is how much
    // further forward the windscreen's foot lies than the roof's front end.
    float len, bodyH, roofFrom, roofTo, roof, nose;
};

void drawCar(Image2D& img, const CarLook& c) {
    // The width serves for both directions, so the image must be square.
    const int size = img.width;
    const float px = 2.0f / static_cast<float>(size);
    for (int yy = 0; yy < size; ++yy)
        for (int xx = 0; xx < size; ++xx) {
            const float x = (static_cast<float>(xx) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float y = (static_cast<float>(yy) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float half = c.len * 0.5f;
            const float base = -0.32f;
            const float body = box(x, y, 0, base + c.bodyH * 0.5f, half, c.bodyH * 0.5f, 0.07f);
            // The roof's ends in picture coordinates: the compact, 1.55 long with parts 0.22 and
            // 0.72, gets about -0.43 and 0.34.
            const float r0 = -half + c.roofFrom * c.len, r1 = -half + c.roofTo * c.len;
            const float top = base + c.bodyH;
            // The cabin: a trapezoid from the body's top up to the roof.
            const float cabinY = (y - top) / c.roof;
            const float slantFront = x - (r1 + (1 - cabinY) * c.nose);
            const float slantBack = (r0 - (1 - cabinY) * 0.12f) - x;
            // The cabin dips 0.02 into the body so that no faint seam shows between their soft
            // edges.
            const float cabin = std::max({slantFront, slantBack, -(y - top + 0.02f), y - (top + c.roof)});
            // The glass is the cabin drawn in by 0.06 at the sides and roof; the last term takes
            // out a pillar 0.04 wide, leaving two panes.
            const float window = std::max({slantFront + 0.06f, slantBack + 0.06f, -(y - top - 0.04f),
                                           y - (top + c.roof - 0.06f), -std::abs(x - (r0 + r1) * 0.5f) + 0.02f});
            const float wheels =
                std::min(circle(x, y, -half + 0.28f, base, 0.19f), circle(x, y, half - 0.28f, base, 0.19f));
            const float hubs =
                std::min(circle(x, y, -half + 0.28f, base, 0.08f), circle(x, y, half - 0.28f, base, 0.08f));
            const float shape = std::min({body, cabin, wheels});
            const float a = cover(shape, px);
            if (a <= 0) {
                img.set(xx, yy, 0, 0, 0, 0);
                continue;
            }
            // Later colours cover earlier ones: shaded paint, then glass, tyres and hubs.
            Rgb col = c.paint;
            const float shade = 0.82f + 0.18f * std::clamp((y - base) / (c.bodyH + c.roof), 0.0f, 1.0f);
            col = {col.r * shade, col.g * shade, col.b * shade};
            if (cover(window, px) > 0.5f) col = {0.2f, 0.27f, 0.36f};
            // The tyre is dark only outside the body or within 0.02 of its edge, so the part
            // behind the bodywork keeps the paint colour.
            if (cover(wheels, px) > 0.5f && body > -0.02f) col = {0.1f, 0.1f, 0.11f};
            if (cover(hubs, px) > 0.5f) col = {0.7f, 0.72f, 0.75f};
            img.set(xx, yy, col.r, col.g, col.b, a);
        }
}

} // namespace

// A name listed here needs a match in drawIcon; without one makeSprite would fill the picture with
// plain white.
const std::vector<std::string>& iconImageNames() {
    static const std::vector<std::string> n = {
        "ring",  "wheel", "steer_arrows", "steer_arrows_on", "steer_wheel", "steer_wheel_on", "pause",    "lock",
        "check", "home",  "car_compact",  "car_coupe",       "car_sedan",   "car_muscle",     "car_super"};
    return n;
}

bool drawIcon(std::string_view name, Image2D& img) {
    if (name.starts_with("car_")) {
        static const std::pair<std::string_view, CarLook> looks[] = {
            {"car_compact", {{0.85f, 0.27f, 0.25f}, 1.55f, 0.3f, 0.22f, 0.72f, 0.28f, 0.12f}},
            {"car_coupe", {{0.16f, 0.49f, 0.88f}, 1.75f, 0.26f, 0.3f, 0.66f, 0.22f, 0.22f}},
            {"car_sedan", {{1.0f, 0.71f, 0.0f}, 1.8f, 0.3f, 0.25f, 0.7f, 0.27f, 0.15f}},
            {"car_muscle", {{0.93f, 0.94f, 0.96f}, 1.8f, 0.36f, 0.24f, 0.62f, 0.25f, 0.16f}},
            {"car_super", {{0.18f, 0.7f, 0.42f}, 1.85f, 0.22f, 0.34f, 0.62f, 0.2f, 0.3f}},
        };
        for (const auto& [n, look] : looks)
            if (n == name) {
                drawCar(img, look);
                return true;
            }
        return false;
    }
    // The suffix is taken off before the lookup, so "steer_wheel_on" uses the shape of
    // "steer_wheel" and differs only in its colouring.
    const bool on = name.ends_with("_on");
    const std::string_view base = on ? name.substr(0, name.size() - 3) : name;
    // A plain function pointer, so the lambdas below cannot capture anything; it stays null for a
    // name that matches no shape.
    float (*shape)(float, float) = nullptr;
    if (base == "ring")
        shape = [](float x, float y) { return std::abs(std::hypot(x, y) - 0.86f) - 0.1f; };
    else if (base == "wheel")
        shape = [](float x, float y) { return wheelShape(x, y, 1.0f); };
    else if (base == "steer_arrows")
        shape = [](float x, float y) { return arrowsShape(x / 0.75f, y / 0.75f) * 0.75f; };
    else if (base == "steer_wheel")
        shape = [](float x, float y) { return wheelShape(x, y, 0.62f); };
    else if (base == "pause")
        shape = [](float x, float y) {
            return std::min(box(x, y, -0.25f, 0, 0.13f, 0.5f, 0.04f), box(x, y, 0.25f, 0, 0.13f, 0.5f, 0.04f));
        };
    else if (base == "lock")
        shape = padlock;
    else if (base == "check")
        shape = tick;
    else if (base == "home")
        shape = house;
    if (!shape) return false;
    const int size = img.width;
    const float px = 2.0f / static_cast<float>(size);
    for (int yy = 0; yy < size; ++yy)
        for (int xx = 0; xx < size; ++xx) {
            const float x = (static_cast<float>(xx) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float y = (static_cast<float>(yy) + 0.5f) / static_cast<float>(size) * 2 - 1;
            const float icon = cover(shape(x, y), px);
            if (!on) {
                img.set(xx, yy, 1, 1, 1, icon);
                continue;
            }
            // Chosen: a bright disc with the icon cut out in the dark.
            const float disc = cover(std::hypot(x, y) - 0.97f, px);
            // With k = 1, away from the icon, the colour is (1, 0.71, 0); with k = 0, on the icon,
            // it is the near-black (0.08, 0.09, 0.12).
            const float k = 1 - icon;
            img.set(xx, yy, 0.08f + 0.92f * k, 0.09f + 0.62f * k, 0.12f - 0.12f * k, std::max(disc, icon));
        }
    return true;
}

} // namespace citydrive
