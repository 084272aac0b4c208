/*
 * Text goes through two stages. styleText turns a string into code points that each carry a full
 * style, keeping the open tags on a stack and decoding the runs between them with decodeUtf8.
 * layoutText then measures those characters through a glyph lookup, breaks them into lines and
 * walks the lines from the top down to give each visible glyph a pen position. No state is kept
 * between calls, and the glyph pointers the lookup returns must stay valid until layoutText
 * returns.
 */
#include "platform/TextLayout.h"

#include <algorithm>
#include <charconv>

namespace citydrive {
namespace {
// Takes #RRGGBB or #RRGGBBAA; with six digits the alpha keeps Color's default. "#FF8000" gives r =
// 255/255 = 1, g = 128/255 = 0.50 and b = 0.
bool parseHexColor(std::string_view s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    Color c;
    float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        unsigned v = 0;
        auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
        // from_chars stops at the first character that is not a hex digit, so the end check
        // rejects pairs such as "1G". `out` is written only after every pair has passed.
        if (ec != std::errc() || p != s.data() + 3 + i * 2) return false;
        *parts[i] = static_cast<float>(v) / 255.0f;
    }
    out = c;
    return true;
}

// Exact, case-sensitive match: "Red" is not found, and the tag is then shown as text.
bool namedColor(std::string_view n, Color& out) {
    struct Named {
        const char* name;
        Color c;
    };
    static const Named kNames[] = {{"white", {1, 1, 1, 1}},        {"black", {0, 0, 0, 1}},
                                   {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},
                                   {"blue", {0, 0, 1, 1}},         {"yellow", {1, 0.92f, 0.016f, 1}},
                                   {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
                                   {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
                                   {"magenta", {1, 0, 1, 1}}};
    for (const auto& x : kNames)
        if (n == x.name) {
            out = x.c;
            return true;
        }
    return false;
}

// Applies a tag to the style stack; false when it is not a tag we know (shown as text).
bool applyTag(std::string_view tag, std::vector<TextStyle>& stack) {
    // Work on a copy of the current style: a new tag changes one property and inherits the rest,
    // and a bad value returns with the stack untouched. The stack must not be empty.
    TextStyle top = stack.back();
    if (tag == "b") top.bold = true;
    else if (tag == "i" || tag == "/i") return true; // no italic face: accepted, not shown
    else if (tag.starts_with("color=")) {
        std::string_view v = tag.substr(6);
        // Drops one character at each end when the value starts with a quote; the size check keeps
        // size() - 2 from wrapping round.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'')) v = v.substr(1, v.size() - 2);
        if (!parseHexColor(v, top.color) && !namedColor(v, top.color)) return false;
    } else if (tag.starts_with("size=")) {
        float sz = 0;
        const std::string_view v = tag.substr(5);
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), sz);
        // The whole value must be a positive number, so "20px" and "0" make the tag plain text.
        if (ec != std::errc() || p != v.data() + v.size() || sz <= 0) return false;
        top.size = sz;
    } else if (tag == "/b" || tag == "/color" || tag == "/size") {
        // A closing tag removes the newest style, whichever tag opened it. The base style at the
        // bottom stays, so surplus closing tags do nothing and back() remains valid.
        if (stack.size() > 1) stack.pop_back();
        return true;
    } else {
        return false;
    }
    stack.push_back(top);
    return true;
}
} // namespace

std::vector<std::uint32_t> decodeUtf8(std::string_view s) {
    std::vector<std::uint32_t> out;
    // Each byte yields at most one code point, so this reservation is enough.
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
        // continuation byte or an invalid lead.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // The last continuation byte must lie inside the string, which keeps the loop below from
        // reading past the end. Only one byte is skipped on failure, so decoding picks up again at
        // the next possible lead byte.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size() + (extra == 0 ? 1 : 0)) {
            out.push_back(0xFFFD); // a broken sequence shows as a replacement mark, never stops the text
            ++i;
            continue;
        }
        std::uint32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            // Each continuation byte adds six bits: C3 A9 starts as 3, then (3 << 6) | 0x29 = 233,
            // which is é.
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::vector<StyledChar> styleText(std::string_view text, const TextStyle& base, bool rich) {
    std::vector<StyledChar> out;
    std::vector<TextStyle> stack{base};
    std::size_t i = 0;
    while (i < text.size()) {
        if (rich && text[i] == '<') {
            const auto close = text.find('>', i);
            // A '<' that starts no known tag falls through and is shown. In "a < b <b>x" the first
            // '<' pairs with the only '>', is refused, and the text up to the second '<' is
            // emitted; the real tag is then applied.
            if (close != std::string_view::npos && applyTag(text.substr(i + 1, close - i - 1), stack)) {
                i = close + 1;
                continue;
            }
        }
        // Next run up to a possible tag.
        std::size_t next = rich ? text.find('<', i + 1) : std::string_view::npos;
        if (next == std::string_view::npos) next = text.size();
        // Cutting at '<' cannot split a valid multi-byte character, since all bytes of those are
        // 0x80 or above.
        for (std::uint32_t cp : decodeUtf8(text.substr(i, next - i))) out.push_back({cp, stack.back()});
        i = next;
    }
    return out;
}

TextLayoutResult layoutText(const std::vector<StyledChar>& chars, const Rect& rect, TextAlign align, float ppu,
                            const GlyphLookup& lookup, const FontMetrics& m) {
    TextLayoutResult out;
    struct Item {
        const StyledChar* ch;
        const Glyph* glyph;
        std::uint32_t shown;
        float scale, advance;
    };
    std::vector<Item> items;
    items.reserve(chars.size());
    for (const StyledChar& c : chars) {
        if (c.codepoint == '\r') continue;
        std::uint32_t shown = c.codepoint;
        const Glyph* g = c.codepoint == '\n' ? nullptr : lookup(shown, c.style.bold);
        // A missing glyph becomes '?', and `shown` records the swap so that the caller draws the
        // same glyph that was measured. If '?' is missing too, the item has no width.
        if (!g && c.codepoint != '\n') g = lookup(shown = '?', c.style.bold);
        // Pixels wanted per baked pixel: size 28 at ppu 2 with a bakeSize of 56 gives 1.
        const float scale = c.style.size * ppu / m.bakeSize;
        items.push_back({&c, g, shown, scale, g ? g->advance * scale : 0});
    }
    struct Line {
        std::size_t begin, end; // items [begin, end)
        float width = 0, maxScale = 0;
    };
    std::vector<Line> lines;
    // A rectangle without width turns wrapping off.
    const float maxWidth = rect.width > 0 ? rect.width : 1e30f;
    std::size_t lineStart = 0;
    // `<=` lets a line start just past the last item, so "a\n" gives two lines and an empty text
    // gives one.
    while (lineStart <= items.size()) {
        Line line{lineStart, lineStart};
        float width = 0;
        std::size_t lastSpace = std::string::npos;
        std::size_t i = lineStart;
        // One past the last valid line start, meaning that no line follows unless a break below
        // sets it.
        std::size_t nextStart = items.size() + 1;
        for (; i < items.size(); ++i) {
            const Item& it = items[i];
            if (it.ch->codepoint == '\n') {
                line.end = i;
                nextStart = i + 1;
                break;
            }
            if (it.ch->codepoint == ' ') lastSpace = i;
            // Spaces may hang over the edge, and the first item is accepted however wide it is, so
            // every line makes progress. With 10-pixel characters and a width of 50, "abc defg"
            // overflows at 'e' and breaks at the space: "abc" and "defg".
            if (width + it.advance > maxWidth && i > lineStart && it.ch->codepoint != ' ') {
                // The space at the break belongs to neither line. Without a usable space the word
                // itself is cut before the item that did not fit.
                if (lastSpace != std::string::npos && lastSpace > lineStart) {
                    line.end = lastSpace;
                    nextStart = lastSpace + 1;
                } else {
                    line.end = i;
                    nextStart = i;
                }
                break;
            }
            width += it.advance;
        }
        if (i == items.size()) line.end = items.size();
        // Measured again because a break at lastSpace drops items that the running width had
        // already counted.
        line.width = 0;
        for (std::size_t k = line.begin; k < line.end; ++k) {
            line.width += items[k].advance;
            line.maxScale = std::max(line.maxScale, items[k].scale);
        }
        // Trailing spaces do not count for alignment.
        for (std::size_t k = line.end; k > line.begin && items[k - 1].ch->codepoint == ' '; --k) line.width -= items[k - 1].advance;
        // A blank line has no items of its own, so it takes its height from the newline at its
        // start, or from the last item when it ends the text.
        if (line.maxScale == 0) {
            const std::size_t probe = std::min(line.begin, items.size() ? items.size() - 1 : 0);
            line.maxScale = items.empty() ? 0 : items[probe].scale;
        }
        lines.push_back(line);
        if (nextStart > items.size()) break;
        lineStart = nextStart;
    }
    // Descent is subtracted, so it must be negative below the baseline: 40 - (-10) + 2 = 52 baked
    // pixels per line.
    const float lineUnit = m.ascent - m.descent + m.lineGap;
    float total = 0;
    for (const Line& l : lines) total += lineUnit * l.maxScale;
    const bool upper = align == TextAlign::UpperLeft || align == TextAlign::UpperCenter || align == TextAlign::UpperRight;
    const bool lower = align == TextAlign::LowerLeft || align == TextAlign::LowerCenter || align == TextAlign::LowerRight;
    const bool left = align == TextAlign::UpperLeft || align == TextAlign::MiddleLeft || align == TextAlign::LowerLeft;
    const bool right = align == TextAlign::UpperRight || align == TextAlign::MiddleRight || align == TextAlign::LowerRight;
    // Top edge of the block, with y up. For y = 100, height 60 and total 40, upper gives 160,
    // middle 150 and lower 140.
    float top = upper ? rect.y + rect.height : lower ? rect.y + total : rect.y + rect.height * 0.5f + total * 0.5f;
    for (const Line& l : lines) {
        // Mixed sizes in a line share one baseline, set by the largest scale.
        const float baseline = top - m.ascent * l.maxScale;
        float x = left ? rect.x : right ? rect.x + rect.width - l.width : rect.x + (rect.width - l.width) * 0.5f;
        for (std::size_t k = l.begin; k < l.end; ++k) {
            const Item& it = items[k];
            // Glyphs without a picture, such as spaces, only move the pen.
            if (it.glyph && it.glyph->width > 0)
                out.glyphs.push_back({it.shown, it.ch->style.bold, it.ch->style.color, x, baseline, it.scale});
            x += it.advance;
        }
        out.width = std::max(out.width, l.width);
        top -= lineUnit * l.maxScale;
    }
    out.lines = static_cast<int>(lines.size());
    out.height = total;
    return out;
}

} // namespace citydrive
