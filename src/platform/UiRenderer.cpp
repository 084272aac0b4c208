/*
 * Turns the interface tree into one flat list of triangles on the CPU, then uploads and draws it
 * in a single call. The path runs from draw through walk to emitImage and emitText, which both
 * feed emitQuad, and it ends in emitVertex appending to vertices_; only radial fills bypass
 * emitQuad. Draw order is append order, since depth testing is off. init must succeed before draw
 * does anything, and it needs a current GL context, as do draw and the destructor. Glyph and
 * sprite lookups happen while the list is built, so the atlas upload comes after them.
 */
#include "platform/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gui.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiLayout.h"
#include "platform/GeneratedImages.h"
#include "platform/GlUtil.h"
#include "platform/SceneShaders.h"

namespace citydrive {
namespace {
// Floats per vertex: position 2, UV 2, colour 4, local point 2, then half width, half height,
// radius and mode. The sizes in init and the order in emitVertex must add up to this and agree
// with each other.
constexpr int kFloats = 14;
constexpr float kPi = 3.14159265358979f;

Color times(const Color& a, const Color& b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
} // namespace

UiRenderer::~UiRenderer() {
    // The names stay 0 until init creates them, so a renderer that was never initialised makes no
    // GL calls here.
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (texture_) glDeleteTextures(1, &texture_);
    if (program_) glDeleteProgram(program_);
}

bool UiRenderer::init() {
    program_ = buildProgram("interface", shaders::kUiVertex, shaders::kUiFragment);
    // Leaves program_ at 0, which makes draw return at once.
    if (!program_) return false;
    atlas_.finishLoadingFonts();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = kFloats * sizeof(float);
    const int sizes[] = {2, 2, 4, 2, 4};
    // Counted in floats: the attributes start at 0, 2, 4, 8 and 10, and the last one ends at 14,
    // the stride.
    std::size_t offset = 0;
    for (GLuint a = 0; a < 5; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Only storage is reserved here; draw fills it from the atlas's dirty region.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, UiAtlas::kSize, UiAtlas::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

// Maps a fraction of a region (0 to 1 on both axes) to atlas coordinates: a region at x 100, 50
// wide, with fx 0.5 gives 125 / kSize.
Vec2 UiRenderer::uvOf(const AtlasRegion& r, float fx, float fy) const {
    return Vec2((static_cast<float>(r.x) + fx * static_cast<float>(r.width)) / UiAtlas::kSize,
                (static_cast<float>(r.y) + fy * static_cast<float>(r.height)) / UiAtlas::kSize);
}

void UiRenderer::emitVertex(const Vec2& p, const Vec2& local, const Vec2& uv, const Color& c, const Rect& shape,
                            float radius, float mode) {
    // `local` is the point's place in the shape's own (unturned) frame, from its centre: the
    // shader draws rounded corners and circles from it.
    vertices_.insert(vertices_.end(), {p.x, p.y, uv.x, uv.y, c.r, c.g, c.b, c.a, local.x, local.y, shape.width * 0.5f,
                                       shape.height * 0.5f, radius, mode});
}

// `rect` is the part to draw, while `shape` is the whole element that the UVs, rounded corners and
// local points are measured from. They differ when a fill or a mask crops the quad.
void UiRenderer::emitQuad(const Rect& rect, const AtlasRegion& region, const Color& c, float radius, const Rect& shape,
                          float mode, const Placing& at) {
    Rect r = rect;
    if (at.angle == 0 && at.clip) {
        // Cut at the mask's edges; the UVs and the shape stay where they were.
        const Rect& k = *at.clip;
        const float x0 = std::max(r.x, k.x), y0 = std::max(r.y, k.y);
        const float x1 = std::min(r.x + r.width, k.x + k.width), y1 = std::min(r.y + r.height, k.y + k.height);
        // Nothing is left inside the mask, or the two merely touch.
        if (x1 <= x0 || y1 <= y0) return;
        r = Rect{x0, y0, x1 - x0, y1 - y0};
    }
    // UVs follow the part of `shape` that `r` covers (cropped fills keep the picture in place).
    auto uvAt = [&](float x, float y) {
        // For a shape 200 wide cropped to its first 50, the right edge gets 0.25, so a quarter of
        // the picture shows unsquashed. A shape without size gives 0 instead of dividing by zero.
        const float fx = shape.width > 0 ? (x - shape.x) / shape.width : 0;
        const float fy = shape.height > 0 ? (y - shape.y) / shape.height : 0;
        return uvOf(region, fx, fy);
    };
    const Vec2 centre = shape.center();
    const float radians = at.angle * kPi / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    if (at.angle != 0 && at.clip) {
        // A turned quad is drawn whole or not at all: not at all when its turned box misses the mask.
        const Vec2 h(std::abs(cs) * r.width * 0.5f + std::abs(sn) * r.height * 0.5f,
                     std::abs(sn) * r.width * 0.5f + std::abs(cs) * r.height * 0.5f);
        // The quad's own centre has to be turned too, because a glyph's centre is usually not the
        // pivot of its text element.
        const Vec2 m = r.center() - at.pivot;
        const Vec2 mc = at.pivot + Vec2(m.x * cs - m.y * sn, m.x * sn + m.y * cs);
        const Rect& k = *at.clip;
        if (mc.x + h.x < k.x || mc.x - h.x > k.x + k.width || mc.y + h.y < k.y || mc.y - h.y > k.y + k.height) return;
    }
    // Turns a corner about the pivot: at 90 degrees an offset of (10, 0) becomes (0, 10).
    auto place = [&](const Vec2& p) {
        if (at.angle == 0) return p;
        const Vec2 d = p - at.pivot;
        return at.pivot + Vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs);
    };
    const Vec2 corners[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    // Two triangles sharing the diagonal from corner 0 to corner 2. Only the position is turned;
    // the local point and UV come from the unturned corner.
    for (const int i : {0, 1, 2, 0, 2, 3}) {
        const Vec2& p = corners[i];
        emitVertex(place(p), p - centre, uvAt(p.x, p.y), c, shape, radius, mode);
    }
}

void UiRenderer::emitImage(const Image& image, const Rect& r, const Color& tint, float scale, const Placing& at) {
    const Color c = times(image.color, tint);
    // Besides saving invisible work, this guarantees the positive width and height that the radial
    // UVs divide by.
    if (c.a <= 0.001f || r.width <= 0 || r.height <= 0) return;
    const AtlasRegion* region = &atlas_.white();
    float radius = image.cornerRadius * scale;
    if (image.sprite == "rounded") {
        // Without a radius of its own the image gets a fifth of its shorter side: 100 by 40 gives
        // 8.
        if (radius <= 0) radius = std::min(r.width, r.height) * 0.2f;
    } else if (image.sprite == "circle") {
        radius = std::min(r.width, r.height) * 0.5f;
    } else if (!image.sprite.empty()) {
        // An unknown sprite keeps the plain white region, so the image shows as a tinted box. The
        // set limits the warning to one per name rather than one per frame.
        if (const AtlasRegion* s = atlas_.sprite(image.sprite)) region = s;
        else if (warnedSprites_.insert(image.sprite).second)
            Log::warning("Image on " + image.gameObject().path() + ": no sprite named \"" + image.sprite + "\"");
    }
    // Corners larger than half the shorter side would overlap.
    radius = std::min(radius, std::min(r.width, r.height) * 0.5f);
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    switch (image.fillMethod) {
    case ImageFill::None: emitQuad(r, *region, c, radius, r, 0, at); break;
    case ImageFill::Horizontal:
        // The cropped rectangle goes with the full `r` as shape, so the picture and corners stay
        // put while the fill grows.
        if (fill > 0) emitQuad(Rect{r.x, r.y, r.width * fill, r.height}, *region, c, radius, r, 0, at);
        break;
    case ImageFill::Vertical:
        if (fill > 0) emitQuad(Rect{r.x, r.y, r.width, r.height * fill}, *region, c, radius, r, 0, at);
        break;
    case ImageFill::Radial: {
        // Clockwise from twelve o'clock, as timers and gauges fill.
        if (fill <= 0) break;
        const Vec2 centre = r.center();
        // A full turn takes 64 slices and a quarter 16; tiny fills still get 2.
        const int steps = std::max(2, static_cast<int>(std::ceil(64 * fill)));
        auto border = [&](float angle) {
            const Vec2 dir(std::sin(angle), std::cos(angle));
            // Stretches the direction until it meets the nearer side of the rectangle. The huge
            // value stands for a side that a vertical or horizontal ray never reaches.
            const float k = std::min(dir.x != 0 ? r.width * 0.5f / std::abs(dir.x) : 1e9f,
                                     dir.y != 0 ? r.height * 0.5f / std::abs(dir.y) : 1e9f);
            return centre + dir * k;
        };
        auto uvAt = [&](const Vec2& p) { return uvOf(*region, (p.x - r.x) / r.width, (p.y - r.y) / r.height); };
        for (int i = 0; i < steps; ++i) {
            // Neighbouring slices compute their common edge from the same fraction, so they meet
            // without a gap.
            const Vec2 p0 = border(2 * kPi * fill * static_cast<float>(i) / static_cast<float>(steps));
            const Vec2 p1 = border(2 * kPi * fill * static_cast<float>(i + 1) / static_cast<float>(steps));
            // Radial fills (gauges) are drawn neither turned nor cut.
            emitVertex(centre, centre - r.center(), uvAt(centre), c, r, radius, 0);
            emitVertex(p0, p0 - r.center(), uvAt(p0), c, r, radius, 0);
            emitVertex(p1, p1 - r.center(), uvAt(p1), c, r, radius, 0);
        }
        break;
    }
    }
}

void UiRenderer::emitText(std::string_view text, const TextStyle& style, bool rich, TextAlign align, const Rect& r,
                          float scale, const Placing& at) {
    if (text.empty() || !atlas_.hasFont()) return;
    const auto chars = styleText(text, style, rich);
    const auto layout = layoutText(chars, r, align, scale, [&](std::uint32_t cp, bool bold) { return atlas_.glyph(cp, bold); },
                                   atlas_.metrics());
    for (const PlacedGlyph& g : layout.glyphs) {
        const Glyph* glyph = atlas_.glyph(g.codepoint, g.bold);
        // Glyphs with no picture need no quad; the layout has already positioned the others.
        if (!glyph || glyph->width <= 0) continue;
        const Rect q{g.x + glyph->x0 * g.scale, g.y + glyph->y0 * g.scale, static_cast<float>(glyph->width) * g.scale,
                     static_cast<float>(glyph->height) * g.scale};
        const AtlasRegion region{glyph->atlasX, glyph->atlasY, glyph->width, glyph->height};
        // Each glyph is its own shape, so it samples its whole region, and mode 1 tells the shader
        // it is text where images pass 0. The pivot in `at` is the element's centre, so the
        // letters turn together as one block.
        emitQuad(q, region, g.color, 0, q, 1, at);
    }
}

void UiRenderer::walk(GameObject& o, const Vec2& screen, const Rect* clip) {
    // An inactive object hides its whole subtree.
    if (!o.activeInHierarchy()) return;
    // Lives in this call's frame, so the pointer passed to the children stays valid throughout
    // their recursion.
    Rect childClip;
    const Rect* forChildren = clip;
    if (auto* rt = o.getComponent<RectTransform>()) {
        const Rect r = UiLayout::screenRect(*rt, screen);
        const Canvas* canvas = UiLayout::canvasOf(*rt);
        const float scale = canvas ? canvas->scaleFor(screen) : 1.0f;
        // Uses the clip from above: an element's own mask cuts its children but not its own image
        // or text.
        const Placing at{clip, UiLayout::drawAngle(*rt), r.center()};
        // Skip what lies wholly off screen (its children may still be on it).
        const bool onScreen = r.x < screen.x && r.y < screen.y && r.x + r.width > 0 && r.y + r.height > 0;
        // A turned element can reach the screen even when its unturned rectangle does not, so it
        // skips this test.
        if (onScreen || at.angle != 0) {
            // The image is appended before the texts so that a label lies on top of its
            // background.
            if (auto* image = o.getComponent<Image>(); image && image->enabled()) {
                Color tint{1, 1, 1, 1};
                if (auto* button = o.getComponent<Button>(); button && button->enabled()) tint = button->currentColor();
                emitImage(*image, r, tint, scale, at);
            }
            if (auto* text = o.getComponent<Text>(); text && text->enabled())
                emitText(text->text, TextStyle{text->bold, text->color, text->fontSize}, false, text->alignment, r, scale,
                         at);
            if (auto* rich = o.getComponent<RichText>(); rich && rich->enabled())
                emitText(rich->text, TextStyle{false, rich->color, rich->fontSize}, true, rich->alignment, r, scale, at);
        }
        if (auto* mask = o.getComponent<RectMask>(); mask && mask->enabled()) {
            childClip = r;
            if (clip) {
                const float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
                const float x1 = std::min(r.x + r.width, clip->x + clip->width);
                const float y1 = std::min(r.y + r.height, clip->y + clip->height);
                // Nested masks intersect: 0 to 100 with 60 to 160 leaves 60 to 100. Masks that do
                // not meet give size 0 rather than a negative one.
                childClip = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
            }
            if (childClip.width <= 0 || childClip.height <= 0) return; // nothing of the children shows
            forChildren = &childClip;
        }
    }
    for (std::size_t i = 0; i < o.transform().childCount(); ++i)
        walk(o.transform().child(i)->gameObject(), screen, forChildren);
}

void UiRenderer::draw(int width, int height) {
    if (!program_ || width <= 0 || height <= 0) return;
    const Vec2 screen(static_cast<float>(width), static_cast<float>(height));
    vertices_.clear();
    for (Canvas* canvas : UiLayout::canvases()) walk(canvas->gameObject(), screen, nullptr);

    // Debug elements: dark panels with white text, sized for a finger at any screen density.
    const float k = std::max(1.0f, std::min(screen.x / 1280.0f, screen.y / 720.0f));
    for (const GuiElement& e : Gui::elements()) {
        if (e.kind != GuiElement::Kind::Label) {
            Color c = e.kind == GuiElement::Kind::Box ? Color{0.05f, 0.05f, 0.08f, 0.7f} : Color{0.18f, 0.2f, 0.26f, 0.92f};
            // Pressed wins over hovered, as a held button is usually both.
            if (e.kind == GuiElement::Kind::Button && e.pressed) c = Color{0.1f, 0.11f, 0.15f, 0.95f};
            else if (e.kind == GuiElement::Kind::Button && e.hovered) c = Color{0.28f, 0.31f, 0.4f, 0.95f};
            emitQuad(e.rect, atlas_.white(), c, 6 * k, e.rect, 0, Placing{});
        }
        const TextAlign align = e.kind == GuiElement::Kind::Button ? TextAlign::MiddleCenter : TextAlign::UpperLeft;
        const Rect inner{e.rect.x + 6 * k, e.rect.y + 4 * k, e.rect.width - 12 * k, e.rect.height - 8 * k};
        emitText(e.text, TextStyle{false, Color{1, 1, 1, 1}, 18}, false, align, inner, k, Placing{});
    }
    // Returning before takeDirty leaves pending atlas changes for a later frame.
    if (vertices_.empty()) return;

    glBindTexture(GL_TEXTURE_2D, texture_);
    if (const AtlasRegion d = atlas_.takeDirty(); d.width > 0) {
        // The source rows are a full atlas wide, so GL must step by kSize and not by the dirty
        // width. It is reset below because it is context state that would skew other uploads.
        glPixelStorei(GL_UNPACK_ROW_LENGTH, UiAtlas::kSize);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexSubImage2D(GL_TEXTURE_2D, 0, d.x, d.y, d.width, d.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        atlas_.image().at(d.x, d.y));
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: drawing 0.5 over 1 gives
    // 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uScreen"), screen.x, screen.y);
    glUniform1i(glGetUniformLocation(program_, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(), GL_STREAM_DRAW);
    // One quad is 84 floats, hence 6 vertices and 2 triangles.
    const auto count = static_cast<GLsizei>(vertices_.size() / kFloats);
    glDrawArrays(GL_TRIANGLES, 0, count);
    countDraw(1, count / 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

} // namespace citydrive
