/*
 * Turns the body of a reply into entries, or into a refusal that gives the reason.
 * parseLeaderboardReply walks the list once and checks the shape of each entry before keeping it,
 * and plainLeaderboardName cleans each kept name. Cleaning decodes one code point at a time, drops
 * or replaces it, and encodes the result again. The code holds no shared state, so it can run on a
 * worker thread.
 */
#include "packages/leaderboard/LeaderboardReply.h"

#include <cstdint>
#include <limits>

#include "engine/Json.h"

namespace citydrive {
namespace {

// The next code point of valid UTF-8 at `at` (advancing it), or -1 for a byte that does not
// start a valid sequence (one byte is skipped).
long nextCodePoint(std::string_view s, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char b0 = byte(at);
    int extra = 0;
    long cp = 0;
    long least = 0;
    if (b0 < 0x80) {
        ++at;
        return b0;
    } else if ((b0 & 0xe0) == 0xc0) {
        // The lead byte gives the number of bytes to follow and the top bits of the value. `least`
        // is the smallest value that needs this length: C0 AF decodes to 0x2f, below 0x80, and is
        // refused as overlong.
        extra = 1, cp = b0 & 0x1f, least = 0x80;
    } else if ((b0 & 0xf0) == 0xe0) {
        extra = 2, cp = b0 & 0x0f, least = 0x800;
    } else if ((b0 & 0xf8) == 0xf0) {
        extra = 3, cp = b0 & 0x07, least = 0x10000;
    } else {
        ++at;
        return -1;
    }
    // The sequence would run past the end of the text, so its bytes must not be read.
    if (at + static_cast<std::size_t>(extra) >= s.size()) {
        ++at;
        return -1;
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char b = byte(at + static_cast<std::size_t>(k));
        if ((b & 0xc0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is read afresh: in C3
            // 41 the C3 is dropped and the 'A' kept.
            ++at;
            return -1;
        }
        // Each following byte adds six bits: E2 80 B9 gives 0x2, then 0x80, then 0x2039.
        cp = (cp << 6) | (b & 0x3f);
    }
    // Overlong forms, surrogates and values past Unicode are not text.
    if (cp < least || (cp >= 0xd800 && cp <= 0xdfff) || cp > 0x10ffff) {
        ++at;
        return -1;
    }
    at += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// The reverse of nextCodePoint; expects a valid code point, which its caller ensures by dropping
// negative ones first.
void appendUtf8(std::string& out, long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// Besides the control ranges on both sides of printable ASCII, this catches the Unicode line and
// paragraph separators, which could break a label into lines.
bool isControl(long cp) { return cp < 0x20 || (cp >= 0x7f && cp < 0xa0) || cp == 0x2028 || cp == 0x2029; }

// A 32-bit whole number from a JSON value, or false.
bool wholeNumber(const Json& j, int& out) {
    if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (j.is_number_unsigned()) {
        const auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(v);
        return true;
    }
    // Reached by a fraction, a number written as 12.0 or a number in quotes.
    return false;
}

// Builds a new reply, so entries gathered before the bad one are not passed on.
LeaderboardReply refused(std::string why) {
    LeaderboardReply r;
    r.error = std::move(why);
    return r;
}

} // namespace

// Dropped characters don't count towards the limit. With a limit of 3, "<b>Al" becomes the two
// angle quotes around "b". A kept character takes up to four bytes, so 20 characters may need 80,
// and the result may be empty.
std::string plainLeaderboardName(std::string_view raw, std::size_t maxLength) {
    std::string out;
    std::size_t length = 0;
    // Has no step of its own: nextCodePoint moves `at` on by at least one byte, even for bad
    // input.
    for (std::size_t at = 0; at < raw.size() && length < maxLength;) {
        long cp = nextCodePoint(raw, at);
        if (cp < 0 || isControl(cp)) continue;
        if (cp == '<')
            cp = 0x2039; // single left-pointing angle quotation mark
        else if (cp == '>')
            cp = 0x203a;
        appendUtf8(out, cp);
        ++length;
    }
    return out;
}

LeaderboardReply parseLeaderboardReply(std::string_view body, const LeaderboardLimits& limits) {
    Json doc;
    try {
        // No exceptions from the parser for bad input: a discarded value says it.
        doc = Json::parse(body.begin(), body.end(), nullptr, false);
    } catch (const std::exception& e) {
        return refused(std::string("not JSON: ") + e.what());
    }
    if (doc.is_discarded()) return refused("not JSON");
    if (!doc.is_object()) return refused("not a JSON object");
    const auto list = doc.find("entries");
    if (list == doc.end() || !list->is_array()) return refused("no \"entries\" list");
    LeaderboardReply r;
    r.ok = true;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& e = (*list)[i];
        const std::string where = "entry " + std::to_string(i);
        if (!e.is_object()) return refused(where + " is not an object");
        const auto name = e.find("name");
        const auto score = e.find("score");
        const auto seconds = e.find("seconds");
        if (name == e.end() || !name->is_string()) return refused(where + ": \"name\" is not text");
        LeaderboardEntry entry;
        if (score == e.end() || !wholeNumber(*score, entry.score))
            return refused(where + ": \"score\" is not a whole number");
        if (seconds == e.end() || !wholeNumber(*seconds, entry.seconds))
            return refused(where + ": \"seconds\" is not a whole number");
        // Comes after the checks, so a malformed entry refuses the reply even beyond the limit.
        // With a limit of 100, 103 good entries give 100 kept and 3 dropped.
        if (r.entries.size() >= limits.maxEntries) {
            ++r.entriesDropped;
            continue;
        }
        entry.name = plainLeaderboardName(name->get_ref<const std::string&>(), limits.maxNameLength);
        r.entries.push_back(std::move(entry));
    }
    // An empty list is a good reply with no entries.
    return r;
}

} // namespace citydrive
