#pragma once
// Reading the hosted leaderboard's reply (docs/leaderboard.md): a JSON object whose "entries"
// list holds {"name": text, "score": whole number, "seconds": whole number} objects, best
// first. The reply comes from the network, so everything in it is outside input:
//   - the reply as a whole is taken or refused: anything but that shape (malformed JSON, a
//     missing or mistyped member, a number that is not a 32-bit whole number) refuses it, so a
//     broken service never shows half a board;
//   - at most `maxEntries` entries are kept (the first ones: the service sends the best first);
//   - a name is made plain text of at most `maxNameLength` characters: bytes that are not
//     UTF-8 and control characters are dropped, and the two characters that open and close a
//     rich-text tag ('<' and '>') become the look-alike angle quotes, so no name can ever be
//     read as markup by any label it lands on.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "packages/leaderboard/LeaderboardEntry.h"

namespace citydrive {

struct LeaderboardLimits {
    std::size_t maxEntries = 100;
    std::size_t maxNameLength = 20; // characters (code points), not bytes
};

struct LeaderboardReply {
    bool ok = false;
    std::string error; // why it was refused
    std::vector<LeaderboardEntry> entries;
    std::size_t entriesDropped = 0; // beyond maxEntries
};

LeaderboardReply parseLeaderboardReply(std::string_view body, const LeaderboardLimits& limits = {});

// A name as it is shown (the rules above).
std::string plainLeaderboardName(std::string_view raw, std::size_t maxLength);

} // namespace citydrive
