#pragma once
// The interface font: DejaVu Sans (regular and bold) found through fontconfig, baked once
// into signed-distance glyphs so that text stays sharp at every size.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "platform/Image2D.h"

namespace citydrive {

struct Glyph {
    float advance = 0;          // in pixels at the bake size
    float x0 = 0, y0 = 0;       // quad from the pen position (y up), pixels at bake size
    float x1 = 0, y1 = 0;
    int atlasX = 0, atlasY = 0; // bottom-left of the glyph's picture in the atlas
    int width = 0, height = 0;  // picture size (0 for blanks)
    bool present = false;       // the font has this code point
};

class Font {
public:
    static constexpr float kBakeSize = 40;  // pixels per em of the baked glyphs
    static constexpr int kPadding = 6;      // distance field reach, pixels

    // Where fontconfig finds the family ("DejaVu Sans", bold or not); empty when not found.
    static std::filesystem::path locate(const std::string& family, bool bold);

    // Loads a font file; false (with the reason) when it cannot be read or parsed.
    bool load(const std::filesystem::path& file, std::string& error);
    bool loaded() const { return !bytes_.empty(); }

    // Baked glyph of a code point (not present when the font lacks it); the picture is made
    // on first use.
    const Glyph& glyph(std::uint32_t codepoint);
    // A glyph's distance-field picture (alpha channel), made by glyph().
    const Image2D* glyphImage(std::uint32_t codepoint) const;
    float kerning(std::uint32_t a, std::uint32_t b) const;
    float ascent() const { return ascent_; }   // pixels at bake size
    float descent() const { return descent_; } // negative
    float lineGap() const { return lineGap_; }

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Where the glyph pictures are placed in the shared atlas (set by the atlas owner).
    std::map<std::uint32_t, Glyph>& glyphs() { return glyphs_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string bytes_;
    float scale_ = 1, ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::map<std::uint32_t, Glyph> glyphs_;
    std::map<std::uint32_t, Image2D> images_;
};

} // namespace citydrive
