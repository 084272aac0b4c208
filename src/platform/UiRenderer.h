#pragma once
// Draws the interface: every live canvas (in sort order, elements in tree order) with its
// images, texts and rich texts, then this frame's immediate-mode debug elements on top.
// All of it goes through one atlas texture in one or a few draw calls.
#include <epoxy/gl.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/UiAtlas.h"

namespace citydrive {

class GameObject;
class Image;

class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Begins loading the fonts on other threads (UiAtlas::startLoadingFonts); init waits for it.
    void startLoadingFonts() { atlas_.startLoadingFonts(); }
    bool init();
    void draw(int width, int height);

private:
    // What an element is drawn with besides its rectangle: the clip of the masks above it
    // (none: the whole screen) and the turn of its own drawing about its rectangle's centre.
    struct Placing {
        const Rect* clip = nullptr;
        float angle = 0; // degrees counter-clockwise
        Vec2 pivot{0, 0};
    };
    void walk(GameObject& object, const Vec2& screen, const Rect* clip);
    void emitImage(const Image& image, const Rect& r, const Color& tint, float scale, const Placing& at);
    void emitText(std::string_view text, const TextStyle& style, bool rich, TextAlign align, const Rect& r, float scale,
                  const Placing& at);
    void emitQuad(const Rect& r, const AtlasRegion& uv, const Color& c, float radius, const Rect& shape, float mode,
                  const Placing& at);
    void emitVertex(const Vec2& p, const Vec2& local, const Vec2& uv, const Color& c, const Rect& shape, float radius,
                    float mode);
    Vec2 uvOf(const AtlasRegion& region, float fx, float fy) const;

    UiAtlas atlas_;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, texture_ = 0;
    std::vector<float> vertices_;
    std::set<std::string> warnedSprites_;
};

} // namespace citydrive
