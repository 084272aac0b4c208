#pragma once
// One picture holding every interface sprite and glyph drawn so far, so that a whole interface
// is one draw call. Sprites and glyphs are baked when first drawn (baking all of them cost the
// window's first frame tens of ms); the owner uploads the parts that changed (takeDirty)
// before drawing.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Font.h"
#include "platform/Image2D.h"
#include "platform/TextLayout.h"

namespace citydrive {

struct AtlasRegion {
    int x = 0, y = 0, width = 0, height = 0;
};

class UiAtlas {
public:
    static constexpr int kSize = 2048;
    static constexpr int kSpriteSize = 128;

    UiAtlas();
    ~UiAtlas();
    UiAtlas(const UiAtlas&) = delete;
    UiAtlas& operator=(const UiAtlas&) = delete;
    // Finds and loads DejaVu Sans (regular and bold); false when neither is found (logged):
    // text is then not drawn, the rest of the interface is.
    bool loadFonts();
    // Loads the fonts and bakes the printable ASCII glyphs of both on other threads, while the
    // window and its OpenGL context are made (finding the fonts and baking the first screen's
    // text took tens of ms of the window's start). Nothing else may use the atlas until
    // finishLoadingFonts has returned.
    void startLoadingFonts();
    // Waits for startLoadingFonts' work; loads the fonts here when it was not started.
    void finishLoadingFonts();

    const Image2D& image() const { return image_; }
    // A sprite's region, baked on first use; nullptr for a name without a picture (or when
    // the atlas is full).
    const AtlasRegion* sprite(std::string_view name);
    const AtlasRegion& white() const { return white_; }
    // The glyph with its place in the atlas, baked on first use; nullptr when the font
    // lacks it (or no font loaded).
    const Glyph* glyph(std::uint32_t codepoint, bool bold);
    FontMetrics metrics() const;
    bool hasFont() const { return regular_.loaded() || bold_.loaded(); }

    // The part changed since the last takeDirty (empty width when none).
    AtlasRegion takeDirty();

private:
    bool loadFonts(std::vector<std::string>& problems);
    bool place(int w, int h, AtlasRegion& out);
    void markDirty(const AtlasRegion& r);

    Image2D image_;
    Font regular_, bold_;
    std::map<std::string, std::optional<AtlasRegion>, std::less<>> sprites_; // empty: no picture
    std::map<std::pair<std::uint32_t, bool>, Glyph> placed_;
    std::thread loading_;
    std::vector<std::string> fontProblems_;
    bool fontsLoaded_ = false;
    AtlasRegion white_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    int dirtyX0_ = 0, dirtyY0_ = 0, dirtyX1_ = 0, dirtyY1_ = 0;
};

} // namespace citydrive
