/*
 * Fills the ranking panel from the entries the leaderboard client already holds. One operation
 * picks which window to open, by network and client state; the other writes the rows, colours the
 * player's own and states the rank. They share only the client reference, which is looked up at
 * start if none was set, and neither calls the other.
 */
#include "game/progress/WorldWideLeaderboard.h"

#include <algorithm>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "game/progress/LeaderboardRows.h"
#include "game/state/SavedKeys.h"

namespace citydrive {
namespace {
const Color kRow{0, 0, 0, 103 / 255.0f};
const Color kPlayersRow{13 / 255.0f, 0, 1, 103 / 255.0f};
} // namespace

void WorldWideLeaderboard::describe(TypeBuilder<WorldWideLeaderboard>& t) {
    using W = WorldWideLeaderboard;
    t.field("dl", &W::dl)
        .field("gobalName", &W::gobalName)
        .field("nameBackground", &W::nameBackground)
        .field("gobalRankingText", &W::gobalRankingText)
        .field("gobalWindow", &W::gobalWindow)
        .field("ConnectionErrorPart2Gobal", &W::ConnectionErrorPart2Gobal)
        .op("ShowLeaderBoad", &W::ShowLeaderBoad)
        .op("ShowLeaderBoadCalculation", &W::ShowLeaderBoadCalculation);
}

void WorldWideLeaderboard::start() {
    if (!dl) dl = World::findObjectOfType<HostedLeaderboard>();
}

void WorldWideLeaderboard::ShowLeaderBoad() {
    // The order matters: dl is tested before ready() is called on it, so a missing client counts
    // as unreachable.
    const bool reachable =
        Application::internetReachability() != NetworkReachability::NotReachable && dl && dl->ready();
    if (GameObject* w = (reachable ? gobalWindow : ConnectionErrorPart2Gobal).get()) w->setActive(true);
}

void WorldWideLeaderboard::ShowLeaderBoadCalculation() {
    const HostedLeaderboard* board = dl.get();
    const std::vector<LeaderboardEntry>* entries = board ? board->entriesHighToLow() : nullptr;
    // Without a client or a list nothing is touched, neither rows nor rank line.
    if (!entries) return;
    Log::info(std::to_string(entries->size()));
    const std::string player = Prefs::getString(keys::PlayerName, "");
    // Rows are filled as far as there are entries and labels; those beyond keep their text.
    const std::size_t rows = std::min({static_cast<std::size_t>(kRows), entries->size(), gobalName.size()});
    // 0 means the player is in none of the filled rows; ranks count from 1.
    int rank = 0;
    for (std::size_t i = 0; i < rows; ++i) {
        const LeaderboardEntry& e = (*entries)[i];
        const int r = static_cast<int>(i) + 1;
        // The backgrounds may be fewer than the labels; a row without one still gets its text.
        Image* background = i < nameBackground.size() ? nameBackground[i].get() : nullptr;
        // Every filled row goes back to the plain colour first, otherwise a highlight from an
        // earlier call would stay after the player moved to another row.
        if (background) background->color = kRow;
        if (Text* label = gobalName[i].get()) label->text = leaderboard_rows::rankingRow(e);
        if (leaderboard_rows::isPlayers(e, player)) {
            Log::info("You Ranking in worldwide is" + std::to_string(r));
            if (background) background->color = kPlayersRow;
            // The loop goes on after a match, so if two rows carry the player's name both are
            // coloured and the later rank is stated.
            rank = r;
        }
    }
    // An empty list or no labels leaves the rank line as it was.
    if (rows == 0) return;
    if (Text* line = gobalRankingText.get())
        line->text = rank > 0 ? "YOUR RANKING IN WORLDWIDE IS " + std::to_string(rank)
                              : std::string("YOUR WORLDWIDE RANKING IS GREATER THEN >5");
}

} // namespace citydrive
