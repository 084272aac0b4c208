// Reading the hosted leaderboard's reply: the whole reply or nothing, bounded, and names that
// can never be markup.
#include <gtest/gtest.h>

#include <string>

#include "packages/leaderboard/LeaderboardReply.h"

using namespace citydrive;

namespace {

// Feeds literal JSON replies to parseLeaderboardReply and raw names to plainLeaderboardName, and
// compares what comes back with fixed expectations. The refusal and name cases sit in tables
// walked by a loop, where SCOPED_TRACE tells which row failed. Parsing is all or nothing: a
// refused reply has ok false, an error text and no entries, while an accepted one keeps the
// service's order and counts what it left out. The name rules are checked by direct calls with a
// limit of 20, apart from any JSON.
struct RefusedCase {
    const char* what;
    std::string body;
};

TEST(LeaderboardReply, ReadsEveryEntryInTheServicesOrder) {
    const auto r = parseLeaderboardReply(
        R"({"entries": [{"name": "K4821337", "score": 40, "seconds": 12}, {"name": "B7", "score": -3, "seconds": 0}],
            "extra": "ignored"})");
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.entries.size(), 2u);
    EXPECT_EQ(r.entries[0], (LeaderboardEntry{"K4821337", 40, 12}));
    EXPECT_EQ(r.entries[1], (LeaderboardEntry{"B7", -3, 0}));
    // A list with nothing in it is a valid reply; a missing list is refused in the next test.
    EXPECT_TRUE(parseLeaderboardReply(R"({"entries": []})").ok);
}

TEST(LeaderboardReply, AnythingButTheDocumentedShapeRefusesTheWholeReply) {
    // The score 2147483648 is one more than a signed 32-bit integer can hold, so it has to be
    // refused rather than wrapped to a negative score.
    const RefusedCase cases[] = {
        {"empty body", ""},
        {"cut off", R"({"entries": [{"name": "A1", "score": 3, "sec)"},
        {"not an object", R"([{"name": "A1", "score": 3, "seconds": 1}])"},
        {"no entries", R"({"rows": []})"},
        {"entries not a list", R"({"entries": {"name": "A1"}})"},
        {"an entry not an object", R"({"entries": ["A1"]})"},
        {"name missing", R"({"entries": [{"score": 3, "seconds": 1}]})"},
        {"name a number", R"({"entries": [{"name": 5, "score": 3, "seconds": 1}]})"},
        {"score text", R"({"entries": [{"name": "A1", "score": "3", "seconds": 1}]})"},
        {"score fractional", R"({"entries": [{"name": "A1", "score": 3.5, "seconds": 1}]})"},
        {"score past 32 bits", R"({"entries": [{"name": "A1", "score": 2147483648, "seconds": 1}]})"},
        {"seconds missing", R"({"entries": [{"name": "A1", "score": 3}]})"},
        {"one good entry, one bad", R"({"entries": [{"name": "A1", "score": 3, "seconds": 1}, {"name": "B2"}]})"},
        {"trailing text", R"({"entries": []} and more)"},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = parseLeaderboardReply(c.body);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
        // The row with a good entry before a bad one depends on this: entries read before the
        // fault was met must not be left in the result.
        EXPECT_TRUE(r.entries.empty());
    }
}

TEST(LeaderboardReply, KeepsOnlyTheFirstEntriesUpToItsLimit) {
    std::string body = R"({"entries": [)";
    for (int i = 0; i < 250; ++i)
        body += (i ? "," : "") + std::string(R"({"name": "N)") + std::to_string(i) + R"(", "score": )" +
                std::to_string(1000 - i) + R"(, "seconds": 1})";
    body += "]}";
    // 250 entries meet a limit of 100: N0 to N99 stay and 250 - 100 = 150 are counted as dropped.
    // Too many entries is not an error, so ok stays true.
    const auto r = parseLeaderboardReply(body, LeaderboardLimits{100, 20});
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.entries.size(), 100u);
    EXPECT_EQ(r.entries.front().name, "N0");
    EXPECT_EQ(r.entries.back().name, "N99");
    EXPECT_EQ(r.entriesDropped, 150u);
}

struct NameCase {
    std::string raw;
    std::string shown;
};

TEST(LeaderboardReply, NamesArePlainBoundedTextThatNoLabelReadsAsMarkup) {
    // Brackets are replaced before the cut is counted: in the colour row the opening tag takes 15
    // characters, HACK brings it to 19 and the next replaced bracket is the 20th.
    const NameCase cases[] = {
        {"K4821337", "K4821337"},
        {"<color=#ff0000>HACK</color>", "\u2039color=#ff0000\u203aHACK\u2039"}, // 20 characters
        {"<b>bold</b>", "\u2039b\u203abold\u2039/b\u203a"},
        {"<size=300>", "\u2039size=300\u203a"},
        {"tab\there\nnew\x7fline", "tabherenewline"},
        {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"}, // UTF-8 kept
        {"bad\xff\xfe bytes\xc3", "bad bytes"},                   // not UTF-8: dropped
        {"over\xc0\xaflong", "overlong"},                         // overlong '/' dropped
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},   // 20 characters
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
         "\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3"
         "\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9"}, // counted in characters, not bytes
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(plainLeaderboardName(c.raw, 20), c.shown);
        // Checked apart from the expected text, so a row whose shown value wrongly held a bracket
        // would still fail.
        EXPECT_EQ(plainLeaderboardName(c.raw, 20).find_first_of("<>"), std::string::npos);
    }
}

} // namespace
