/*
 * Packs sprites and glyphs into one picture from left to right in rows, and remembers where each
 * went so that a later lookup returns the stored place. Both lookups reserve room with place, copy
 * the pixels in with a one-pixel margin and widen a single dirty rectangle, which takeDirty hands
 * over and clears. Nothing is evicted, so room once taken stays taken. Fonts can load on a
 * background thread, and finishLoadingFonts must join it before lookups touch the fonts.
 */
#include "platform/UiAtlas.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/GeneratedImages.h"

namespace citydrive {

UiAtlas::UiAtlas() : image_(kSize, kSize) {
    // A white block (with a margin so that linear filtering stays white) for plain shapes.
    AtlasRegion block;
    place(8, 8, block);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) image_.set(block.x + x, block.y + y, 1, 1, 1, 1);
    // The first block lands at (0, 0), so this is pixels 2 to 5 each way, with two white ones
    // around them.
    white_ = {block.x + 2, block.y + 2, 4, 4};
    markDirty(block);
}

UiAtlas::~UiAtlas() {
    // Destroying a joinable std::thread ends the program, and the thread still uses this object's
    // members.
    if (loading_.joinable()) loading_.join();
}

void UiAtlas::startLoadingFonts() {
    if (fontsLoaded_ || loading_.joinable()) return;
    loading_ = std::thread([this] {
        // The log is written on the game's thread: what went wrong is told by finishLoadingFonts.
        loadFonts(fontProblems_);
        // Each font bakes on a thread of its own; the pictures are placed in the atlas when
        // first drawn.
        auto bake = [](Font& f) {
            if (!f.loaded()) return;
            for (std::uint32_t cp = 0x21; cp < 0x7f; ++cp) f.glyph(cp);
        };
        // Each thread touches only its own Font, so the baking needs no lock; the join below keeps
        // the captured references valid.
        std::thread bold([&] { bake(bold_); });
        bake(regular_);
        bold.join();
    });
}

void UiAtlas::finishLoadingFonts() {
    if (loading_.joinable()) {
        loading_.join();
        // The join makes the thread's writes to fontProblems_ visible here without a lock.
        for (const std::string& p : fontProblems_) Log::error(p);
        fontProblems_.clear();
    } else if (!fontsLoaded_) {
        loadFonts();
    }
    fontsLoaded_ = true;
}

bool UiAtlas::loadFonts() {
    const bool any = loadFonts(fontProblems_);
    for (const std::string& p : fontProblems_) Log::error(p);
    fontProblems_.clear();
    return any;
}

bool UiAtlas::loadFonts(std::vector<std::string>& problems) {
    bool any = false;
    for (bool bold : {false, true}) {
        Font& f = bold ? bold_ : regular_;
        auto path = Font::locate("DejaVu Sans", bold);
        if (path.empty()) {
            problems.push_back(std::string("interface: fontconfig finds no DejaVu Sans") + (bold ? " Bold" : "") +
                               " (install fonts-dejavu-core)");
            continue;
        }
        std::string error;
        if (!f.load(path, error)) problems.push_back("interface: " + error);
        else any = true;
    }
    return any;
}

// Fills a shelf until the width runs out, then starts another below the tallest item of the last.
// From an empty shelf, 130-pixel sprite cells fit 15 across (1950 of 2048); the 16th opens a new
// shelf.
bool UiAtlas::place(int w, int h, AtlasRegion& out) {
    if (shelfX_ + w > kSize) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    if (shelfY_ + h > kSize || w > kSize) return false;
    out = {shelfX_, shelfY_, w, h};
    shelfX_ += w;
    shelfH_ = std::max(shelfH_, h);
    return true;
}

void UiAtlas::markDirty(const AtlasRegion& r) {
    if (r.width <= 0 || r.height <= 0) return;
    // An empty rectangle is replaced, not merged, or its zero corner would stretch every update to
    // the origin. Otherwise the result is the bounding box: (0, 0, 8, 8) and (8, 0, 130, 130) give
    // (0, 0, 138, 130).
    if (dirtyX1_ <= dirtyX0_ || dirtyY1_ <= dirtyY0_) {
        dirtyX0_ = r.x, dirtyY0_ = r.y, dirtyX1_ = r.x + r.width, dirtyY1_ = r.y + r.height;
        return;
    }
    dirtyX0_ = std::min(dirtyX0_, r.x);
    dirtyY0_ = std::min(dirtyY0_, r.y);
    dirtyX1_ = std::max(dirtyX1_, r.x + r.width);
    dirtyY1_ = std::max(dirtyY1_, r.y + r.height);
}

AtlasRegion UiAtlas::takeDirty() {
    AtlasRegion r{dirtyX0_, dirtyY0_, dirtyX1_ - dirtyX0_, dirtyY1_ - dirtyY0_};
    dirtyX0_ = dirtyY0_ = dirtyX1_ = dirtyY1_ = 0;
    return r.width > 0 && r.height > 0 ? r : AtlasRegion{};
}

const AtlasRegion* UiAtlas::sprite(std::string_view name) {
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second ? &*it->second : nullptr;
    // The empty entry goes in before the checks, so an unknown name or a full atlas is remembered
    // as nullptr and not tried again.
    auto& stored = sprites_[std::string(name)];
    const auto& names = spriteImageNames();
    AtlasRegion r;
    if (std::find(names.begin(), names.end(), name) == names.end() || !place(kSpriteSize + 2, kSpriteSize + 2, r))
        return nullptr;
    const Image2D sprite = makeSprite(name, kSpriteSize);
    image_.blit(sprite, r.x + 1, r.y + 1);
    // Repeat the edge pixels into the margin so that filtering at the edges stays clean.
    for (int i = -1; i <= kSpriteSize; ++i) {
        // Running from -1 to 128 with the source clamped to 0..127 fills the four corners too.
        const int si = std::clamp(i, 0, kSpriteSize - 1);
        std::copy_n(sprite.at(si, 0), 4, image_.at(r.x + 1 + i, r.y));
        std::copy_n(sprite.at(si, kSpriteSize - 1), 4, image_.at(r.x + 1 + i, r.y + kSpriteSize + 1));
        std::copy_n(sprite.at(0, si), 4, image_.at(r.x, r.y + 1 + i));
        std::copy_n(sprite.at(kSpriteSize - 1, si), 4, image_.at(r.x + kSpriteSize + 1, r.y + 1 + i));
    }
    markDirty(r);
    stored = AtlasRegion{r.x + 1, r.y + 1, kSpriteSize, kSpriteSize};
    return &*stored;
}

const Glyph* UiAtlas::glyph(std::uint32_t cp, bool bold) {
    const auto key = std::make_pair(cp, bold);
    if (auto it = placed_.find(key); it != placed_.end()) return it->second.present ? &it->second : nullptr;
    Font& f = bold && bold_.loaded() ? bold_ : regular_;
    // Nothing is stored here, so the same glyph can still be found once a font has loaded.
    if (!f.loaded()) return nullptr;
    Glyph g = f.glyph(cp);
    if (g.present && g.width > 0) {
        AtlasRegion r;
        // A clear pixel on every side: filtering at the quad's edge must not pick up a
        // neighbouring sprite's opaque border.
        if (const Image2D* img = f.glyphImage(cp); img && place(g.width + 2, g.height + 2, r)) {
            image_.blit(*img, r.x + 1, r.y + 1);
            g.atlasX = r.x + 1;
            g.atlasY = r.y + 1;
            markDirty(r);
        } else {
            g.width = g.height = 0; // the atlas is full: the glyph takes its space but is not drawn
        }
    }
    // Absent glyphs are stored as well, which spares asking the font again. Map entries don't
    // move, so returned pointers outlast later insertions.
    auto& stored = placed_[key] = g;
    return stored.present ? &stored : nullptr;
}

FontMetrics UiAtlas::metrics() const {
    // One set of metrics serves both weights; bold's are used only when regular did not load.
    const Font& f = regular_.loaded() ? regular_ : bold_;
    return FontMetrics{f.ascent(), f.descent(), f.lineGap(), Font::kBakeSize};
}

} // namespace citydrive
