/*
 * Finds a font file through fontconfig, reads it whole and bakes glyphs with stb_truetype on
 * demand. load() comes before glyph(), whose answers are cached by code point, absent ones
 * included. Metrics and pictures sit in separate maps, and `scale_` turns font units into pixels
 * at the bake size for all of them.
 */
#include "platform/Font.h"

#include <fontconfig/fontconfig.h>

#include <fstream>
#include <sstream>

#include "platform/StbHeaders.h"

namespace citydrive {

// Keeps the stb type out of the header.
struct Font::Impl {
    stbtt_fontinfo info{};
};

Font::Font() : impl_(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::filesystem::path Font::locate(const std::string& family, bool bold) {
    std::filesystem::path out;
    if (!FcInit()) return out;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    // Both substitution calls have to come before FcFontMatch(), which expects a completed pattern
    // and may answer with a different family.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        // Both strings belong to `match`, so the path is copied into `out` before `match` is
        // destroyed.
        FcChar8* file = nullptr;
        FcChar8* found = nullptr;
        // Only accept the family asked for: a substitute would look unlike the design.
        if (FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
            std::string(reinterpret_cast<const char*>(found)) == family &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return out;
}

bool Font::load(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read the font " + file.string();
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    // stb keeps a pointer into this buffer instead of a copy, so `bytes_` must stay unchanged for
    // as long as `info` is used.
    bytes_ = ss.str();
    const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
    if (!stbtt_InitFont(&impl_->info, data, stbtt_GetFontOffsetForIndex(data, 0))) {
        // An empty buffer is what makes loaded() return false after a failed parse.
        bytes_.clear();
        error = "not a TrueType font: " + file.string();
        return false;
    }
    // For a font with 2048 units per em the scale is 40 / 2048, so an advance of 1024 units
    // becomes 20 pixels.
    scale_ = stbtt_ScaleForMappingEmToPixels(&impl_->info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&impl_->info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale_;
    descent_ = static_cast<float>(desc) * scale_;
    lineGap_ = static_cast<float>(gap) * scale_;
    return true;
}

const Glyph& Font::glyph(std::uint32_t cp) {
    if (auto it = glyphs_.find(cp); it != glyphs_.end()) return it->second;
    Glyph g;
    if (loaded()) {
        int index = stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(cp));
        // Index 0 stands for a missing glyph. The blank record is cached, so the font is not
        // searched again.
        if (index == 0) return glyphs_[cp] = g;
        g.present = true;
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&impl_->info, index, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale_;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        // The outline lies at value 128 and the field falls by 128 / 6, about 21.3, per pixel
        // outwards: 3 pixels outside gives 64, and 6 pixels gives 0. A glyph without an outline,
        // such as a space, yields null and keeps only its advance.
        unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale_, index, kPadding, 128,
                                               128.0f / static_cast<float>(kPadding), &w, &h, &xoff, &yoff);
        if (sdf) {
            Image2D img(w, h);
            // stb rows run top-down; the atlas is bottom-up.
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    std::uint8_t* p = img.at(x, h - 1 - y);
                    // The colour is plain white; the distance goes into alpha alone.
                    p[0] = p[1] = p[2] = 255;
                    p[3] = sdf[y * w + x];
                }
            stbtt_FreeSDF(sdf, nullptr);
            g.width = w;
            g.height = h;
            g.x0 = static_cast<float>(xoff);
            g.x1 = static_cast<float>(xoff + w);
            // stb measures down from the baseline, the quad upwards. An offset of -30 with a
            // height of 36 gives a top of 30 and a bottom of -6.
            g.y1 = static_cast<float>(-yoff);
            g.y0 = static_cast<float>(-yoff - h);
            images_.emplace(cp, std::move(img));
        }
    }
    // Map entries do not move when others are added, so the returned reference outlasts later
    // calls.
    return glyphs_[cp] = g;
}

const Image2D* Font::glyphImage(std::uint32_t cp) const {
    auto it = images_.find(cp);
    // Null for a code point that is blank, absent or not yet requested through glyph().
    return it == images_.end() ? nullptr : &it->second;
}

float Font::kerning(std::uint32_t a, std::uint32_t b) const {
    if (!loaded()) return 0;
    // stb returns font units, hence the scale; a negative result draws the pair closer together.
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b))) * scale_;
}

} // namespace citydrive
