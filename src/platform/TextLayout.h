#pragma once
// Lays out interface text in a rectangle: UTF-8 decoding, rich-text tags (<b>, <color=#..>,
// <size=N>, and their closing tags; anything else is shown as written), word wrapping, line
// breaks and the nine alignments. Positions are screen pixels, y up.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/Font.h"

namespace citydrive {

struct TextStyle {
    bool bold = false;
    Color color{1, 1, 1, 1};
    float size = 28; // canvas units (scaled to pixels by the layout)
};

struct StyledChar {
    std::uint32_t codepoint = 0;
    TextStyle style;
};

// The characters of a text with their styles; tags are applied only when `rich`.
std::vector<StyledChar> styleText(std::string_view text, const TextStyle& base, bool rich);
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

struct PlacedGlyph {
    std::uint32_t codepoint = 0;
    bool bold = false;
    Color color;
    float x = 0, y = 0;   // pen position on the baseline, pixels
    float scale = 1;      // glyph pixels per baked pixel
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    int lines = 0;
    float width = 0, height = 0; // of the laid-out block, pixels
};

// Glyph metrics for a code point and weight; nullptr when the font lacks it.
using GlyphLookup = std::function<const Glyph*(std::uint32_t codepoint, bool bold)>;

struct FontMetrics {
    float ascent = 0, descent = 0, lineGap = 0; // at the bake size
    float bakeSize = Font::kBakeSize;
};

// `pixelsPerUnit` turns style sizes (canvas units) into pixels.
TextLayoutResult layoutText(const std::vector<StyledChar>& chars, const Rect& rect, TextAlign align,
                            float pixelsPerUnit, const GlyphLookup& lookup, const FontMetrics& metrics);

} // namespace citydrive
