/*
 * Applies one colour to an indicator's images and name label, given either as a Color or as text
 * that is parsed first. Unset references in the image list or for the label are skipped.
 */
#include "game/props/Indicator.h"

#include <cctype>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "game/props/LocationIndicator.h"

namespace citydrive {
namespace {
// Reads "#RRGGBB" or "#RRGGBBAA" in either letter case. Alpha stays 1 when it is not given:
// "#FF8000" becomes (1, 0.502, 0, 1).
bool parseColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float v[4] = {1, 1, 1, 1};
    // i steps over the digit pairs, which sit at i + 1 and i + 2 because of the leading '#', so i
    // / 2 is the channel.
    for (std::size_t i = 0; i + 1 < s.size(); i += 2) {
        int byte = 0;
        for (std::size_t k = 1; k <= 2; ++k) {
            // tolower is undefined for negative values other than EOF, which a plain char can hold
            // for non-ASCII text, hence the cast.
            const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(s[i + k])));
            const int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10 : -1;
            if (d < 0) return false;
            byte = byte * 16 + d;
        }
        v[i / 2] = static_cast<float>(byte) / 255.0f;
    }
    // Written only once every digit has parsed, so a failed call leaves out untouched.
    out = Color{v[0], v[1], v[2], v[3]};
    return true;
}
} // namespace

void Indicator::start() { transform().setPosition(Vec3(0, 0, 8000)); }

void Indicator::ChangeColor(const Color& color) {
    for (const auto& image : imageRenders)
        if (Image* i = image.get()) i->color = color;
    if (RichText* name = onScreenName.get()) name->color = color;
}

void Indicator::ChangeColorNamed(const std::string& text) {
    Color c;
    if (parseColor(text, c)) ChangeColor(c);
    else Log::warning("Indicator on " + gameObject().path() + ": \"" + text + "\" is not a colour (#RRGGBB or #RRGGBBAA)");
}

void Indicator::OnDeath() { gameObject().setActive(false); }

void Indicator::describe(TypeBuilder<Indicator>& t) {
    t.field("onScreenName", &Indicator::onScreenName)
        .field("imageRenders", &Indicator::imageRenders)
        .field("onScreenText", &Indicator::onScreenText)
        .field("locationIndicator", &Indicator::locationIndicator)
        .op("ChangeColor", &Indicator::ChangeColorNamed)
        .op("OnDeath", &Indicator::OnDeath);
}

} // namespace citydrive
