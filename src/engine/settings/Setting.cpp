/*
 * Converts setting values to and from JSON, reads them from flag or environment text, and checks
 * them before a Setting takes them. The Codec of the value's type does the parsing, then the
 * setting's own check judges the result; both answer "" or words that complete the sentence "must
 * be ...". A value from the file or from text is parsed into a local and stored once both agree,
 * so a refused one leaves the setting as it was. Storing a value raises the generation in
 * Settings, and set() also has the file written.
 */
#include "engine/settings/Setting.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/Json.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
using nlohmann::json;

// Declared without a body, so a Setting of a type with no specialisation below does not compile. A
// fromText() may write to its output even when it refuses the text, so callers hand it a local.
template <class T> struct Codec;

template <> struct Codec<bool> {
    static constexpr std::string_view type = "on/off";
    static json toJson(bool v) { return v; }
    static std::string fromJson(const json& j, bool& out) {
        if (!j.is_boolean()) return "true or false";
        out = j.get<bool>();
        return "";
    }
    static std::string fromText(std::string_view t, bool& out) {
        // The words must match exactly: "True" is refused. The "1" and "0" taken here have no
        // counterpart in fromJson(), which wants a JSON boolean.
        static constexpr std::string_view yes[] = {"true", "1", "on", "yes"}, no[] = {"false", "0", "off", "no"};
        if (std::find(std::begin(yes), std::end(yes), t) != std::end(yes)) out = true;
        else if (std::find(std::begin(no), std::end(no), t) != std::end(no)) out = false;
        else return "true or false";
        return "";
    }
};

template <> struct Codec<int> {
    static constexpr std::string_view type = "whole number";
    static constexpr const char* kRange = "a whole number from -2147483648 to 2147483647";
    static json toJson(int v) { return v; }
    static std::string fromJson(const json& j, int& out) {
        // The JSON parser stores a whole number without a minus sign as unsigned. It is compared
        // at 64 bits before narrowing, so 3000000000 is refused here instead of wrapping to a
        // negative int.
        if (j.is_number_unsigned()) {
            if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return kRange;
            out = static_cast<int>(j.get<std::uint64_t>());
            return "";
        }
        // A number written with a fraction, such as 5.0, is a floating value to the parser and is
        // refused too.
        if (!j.is_number_integer()) return "a whole number";
        const auto wide = j.get<std::int64_t>();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max()) return kRange;
        out = static_cast<int>(wide);
        return "";
    }
    static std::string fromText(std::string_view t, int& out) {
        const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (err == std::errc::result_out_of_range) return kRange;
        // from_chars() stops at the first character it cannot use, so the end is compared as well:
        // "12px" reads as 12 and is refused. Leading spaces and a plus sign are not accepted
        // either.
        if (err != std::errc() || end != t.data() + t.size() || t.empty()) return "a whole number";
        return "";
    }
};

template <> struct Codec<float> {
    static constexpr std::string_view type = "number";
    // Written as the shortest text that reads back as the same float ("0.8", not
    // "0.800000011920929").
    static json toJson(float v) {
        char buf[32];
        const auto [end, err] = std::to_chars(buf, buf + sizeof buf, v);
        // The fallback is the plainly widened float. Normally the short text is read back as a
        // double, because dump() prints the digits of the double it is given.
        double d = v;
        if (err == std::errc()) std::from_chars(buf, end, d);
        return d;
    }
    static std::string fromJson(const json& j, float& out) {
        if (!j.is_number()) return "a number";
        const double d = j.get<double>();
        // Written as a negated <= so that NaN, which fails every comparison, is refused along with
        // 1e39.
        if (!(std::abs(d) <= std::numeric_limits<float>::max())) return "a number no larger than 3.4e38";
        out = static_cast<float>(d);
        return "";
    }
    static std::string fromText(std::string_view t, float& out) {
        const auto [end, err] = std::from_chars(t.data(), t.data() + t.size(), out);
        if (err != std::errc() || end != t.data() + t.size() || t.empty()) return "a number";
        // from_chars() reads "inf" and "nan" as numbers, so they get past the line above.
        if (!std::isfinite(out)) return "a finite number";
        return "";
    }
};

template <> struct Codec<std::string> {
    static constexpr std::string_view type = "text";
    static json toJson(const std::string& v) { return v; }
    static std::string fromJson(const json& j, std::string& out) {
        if (!j.is_string()) return "text in double quotes";
        out = j.get<std::string>();
        return "";
    }
    static std::string fromText(std::string_view t, std::string& out) {
        out = std::string(t);
        return "";
    }
};

template <> struct Codec<KeyList> {
    static constexpr std::string_view type = "keys";
    static json toJson(const KeyList& v) {
        json a = json::array();
        for (KeyCode k : v) a.push_back(std::string(keyName(k)));
        return a;
    }
    // Appends one key to the list being built. A key already in it is skipped without an error, so
    // ["A", "A"] becomes ["A"] and the order of first mention is kept.
    static std::string addKey(std::string_view name, KeyList& out) {
        const auto k = keyFromName(name);
        if (!k) return "a list of key names (\"" + std::string(name) + "\" is no key)";
        if (std::find(out.begin(), out.end(), *k) == out.end()) out.push_back(*k);
        return "";
    }
    static std::string fromJson(const json& j, KeyList& out) {
        if (!j.is_array()) return "a list of key names";
        KeyList keys;
        for (const json& e : j) {
            if (!e.is_string()) return "a list of key names";
            if (std::string why = addKey(e.get<std::string>(), keys); !why.empty()) return why;
        }
        // Reached when all names were known; one bad name returns earlier and leaves the caller's
        // list untouched.
        out = std::move(keys);
        return "";
    }
    // Key names separated by commas; an empty text is no key at all.
    static std::string fromText(std::string_view t, KeyList& out) {
        KeyList keys;
        while (!t.empty()) {
            const auto comma = t.find(',');
            std::string_view name = t.substr(0, comma);
            while (!name.empty() && name.front() == ' ') name.remove_prefix(1);
            while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
            if (std::string why = addKey(name, keys); !why.empty()) return why;
            // Without a comma the rest becomes empty and the loop ends. "Space," also ends after
            // Space, so one trailing comma is accepted.
            t = comma == std::string_view::npos ? std::string_view() : t.substr(comma + 1);
        }
        out = std::move(keys);
        return "";
    }
};

// The value as quoted in a refusal. Invalid UTF-8 is replaced, since dump() would otherwise throw,
// and more than 60 bytes are cut so that a long entry does not fill the log line.
std::string shortText(const json& j) {
    std::string s = j.dump(-1, ' ', false, json::error_handler_t::replace);
    constexpr std::size_t kMost = 60;
    return s.size() > kMost ? s.substr(0, kMost) + "..." : s;
}
} // namespace

// Both ends are included.
SettingCheck<int> between(int lo, int hi) {
    return {"from " + std::to_string(lo) + " to " + std::to_string(hi),
            [lo, hi](const int& v) { return v >= lo && v <= hi; }};
}

SettingCheck<float> between(float lo, float hi) {
    // The limits go through the Codec so that messages and docs show 0.8 rather than the digits of
    // the widened float.
    return {"from " + Codec<float>::toJson(lo).dump() + " to " + Codec<float>::toJson(hi).dump(),
            [lo, hi](const float& v) { return v >= lo && v <= hi; }};
}

// Builds the wording from the choices: three of them read "a", "b" or "c" with the quotes, two
// read "a" or "b". The comparison is exact, including case.
SettingCheck<std::string> oneOf(std::vector<std::string> choices) {
    std::string words;
    for (std::size_t i = 0; i < choices.size(); ++i)
        words += (i == 0 ? "" : i + 1 == choices.size() ? " or " : ", ") + ("\"" + choices[i] + "\"");
    return {words, [choices = std::move(choices)](const std::string& v) {
                return std::find(choices.begin(), choices.end(), v) != choices.end();
            }};
}

SettingCheck<std::string> webAddressOrEmpty() {
    return {"empty, or an http:// or https:// address", [](const std::string& v) {
                if (v.empty()) return true;
                // rfind() with position 0 tests for a prefix. The scheme must be in lower case.
                if (v.rfind("https://", 0) != 0 && v.rfind("http://", 0) != 0) return false;
                constexpr std::size_t kLongest = 2048;
                return v.size() <= kLongest && std::all_of(v.begin(), v.end(), [](char c) {
                           // The cast makes bytes of 0x80 and above compare as large values, so
                           // non-ASCII text fails the upper limit whether char is signed or not.
                           return static_cast<unsigned char>(c) > 0x20 && static_cast<unsigned char>(c) < 0x7f;
                       });
            }};
}

SettingCheck<std::string> plainNameOrEmpty() {
    return {"a name of letters and digits, or empty", [](const std::string& v) {
                // all_of() is true for no characters, which is how the empty name passes. The
                // limit is 64 bytes.
                return v.size() <= 64 && std::all_of(v.begin(), v.end(), [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
                       });
            }};
}

SettingBase::SettingBase(std::string name, std::string description)
    : name_(std::move(name)), description_(std::move(description)) {}

// Runs while name_ still exists, which forget() needs to look up the entry.
SettingBase::~SettingBase() { Settings::forget(this); }

std::string SettingBase::environmentName() const {
    std::string env = "CITYDRIVE_";
    // Only '.' and a to z change, so names that differ just in case or in '.' against '_' would
    // share one variable.
    for (char c : name_) env += c == '.' ? '_' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return env;
}

// default_ is copied before saved_ takes the argument by move; this relies on default_ being
// declared first in the class, as members are initialised in that order.
template <class T>
Setting<T>::Setting(std::string name, T defaultValue, std::string description, SettingCheck<T> check)
    : SettingBase(std::move(name), std::move(description)), default_(defaultValue), check_(std::move(check)),
      saved_(std::move(defaultValue)) {}

template <class T> std::string Setting<T>::accept(const T& v) const {
    if (check_.ok && !check_.ok(v)) return check_.allowed;
    return "";
}

template <class T> std::string Setting<T>::set(T v) {
    // The check comes before any change, so a refused value leaves the saved value, the override
    // and the file alone.
    if (std::string why = accept(v); !why.empty())
        return "\"" + name() + "\" must be " + why + ", not " + shortText(Codec<T>::toJson(v));
    saved_ = std::move(v);
    override_.reset();
    Settings::changed();
    // Comes after saved_ is assigned, because the file is written from savedJson().
    Settings::savedValueChanged(*this);
    return "";
}

template <class T> std::string_view Setting<T>::typeName() const { return Codec<T>::type; }

template <class T> nlohmann::json Setting<T>::defaultJson() const { return Codec<T>::toJson(default_); }

template <class T> nlohmann::json Setting<T>::savedJson() const { return Codec<T>::toJson(saved_); }

template <class T> nlohmann::json Setting<T>::effectiveJson() const { return Codec<T>::toJson(get()); }

// Does not touch the override, which still wins in get(), and does not write the file: load()
// calls this for entry after entry and decides about writing itself.
template <class T> std::string Setting<T>::takeSaved(const nlohmann::json& j) {
    T v = default_;
    std::string why = Codec<T>::fromJson(j, v);
    if (why.empty()) why = accept(v);
    if (!why.empty()) return "\"" + name() + "\" must be " + why + ", not " + shortText(j);
    saved_ = std::move(v);
    Settings::changed();
    return "";
}

// Leaves saved_ alone, so the override cannot reach the file through savedJson(). For a whole
// number, the text "abc" gives: must be a whole number, not "abc".
template <class T> std::string Setting<T>::takeOverride(std::string_view text) {
    T v = default_;
    std::string why = Codec<T>::fromText(text, v);
    if (why.empty()) why = accept(v);
    if (!why.empty()) return "\"" + name() + "\" must be " + why + ", not " + shortText(std::string(text));
    override_ = std::move(v);
    Settings::changed();
    return "";
}

// Does not raise the generation; Settings::reset() does so once after restoring all the declared
// settings.
template <class T> void Setting<T>::restoreDefault() {
    saved_ = default_;
    override_.reset();
}

// The member templates are defined in this source file, so the types are instantiated here to
// match the extern declarations in the header. A further type needs a Codec, a line here and a
// line there.
template class Setting<bool>;
template class Setting<int>;
template class Setting<float>;
template class Setting<std::string>;
template class Setting<KeyList>;

} // namespace citydrive
