// The main menu's profile (the generated name, the totals) and the world-wide ranking panel
// (the top five, the player's row and rank, no connection), on the real scene.
#include <gtest/gtest.h>

#include <cctype>

#include "ProgressTest.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "packages/leaderboard/HostedLeaderboard.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Checks two windows of the main menu: the profile, whose name is made at its first opening and
// whose totals come from Prefs, and the ranking, filled from the list the leaderboard component
// holds. The ranking tests hand that component a finished reply, so they need no network. The rows
// are filled when the world button is pressed, so boardHolds() has to come before the click. The
// stored PlayerName joins the two halves: it is what the ranking looks for among the entries.
class Profile : public ProgressTest {
protected:
    static void openProfile() {
        click("/Canvas/MainPage/ProfileButton");
        step(1);
    }
    static void closeProfile() {
        click("/Canvas/ProfileWindow/Panel/CloseButton");
        step(1);
    }
};

TEST_F(Profile, AFreshInstallGetsAGeneratedNameAndShowsZeroTotals) {
    loadScene("MainMenu");
    EXPECT_FALSE(Prefs::hasKey("PlayerName")) << "made when the profile first opens";
    openProfile();
    const std::string name = Prefs::getString("PlayerName");
    // A capital letter, then 0 to 9999999 without leading zeros.
    ASSERT_GE(name.size(), 2u) << name;
    EXPECT_TRUE(name[0] >= 'A' && name[0] <= 'Z') << name;
    const std::string number = name.substr(1);
    EXPECT_LE(number.size(), 7u) << name;
    // The cast is needed: std::isdigit is undefined for negative values other than EOF, and a
    // plain char may be negative.
    EXPECT_TRUE(std::all_of(number.begin(), number.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    })) << name;
    // A lone "0" is a valid number; "042" is not.
    EXPECT_TRUE(number == "0" || number[0] != '0') << name;
    EXPECT_TRUE(Prefs::hasKey("PlayerNameSetPart2"));
    EXPECT_TRUE(Log::contains(name));
    const std::string panel = "/Canvas/ProfileWindow/Panel/";
    EXPECT_EQ(textAt(panel + "Name"), name);
    EXPECT_EQ(textAt(panel + "Progress"), "0/10");
    EXPECT_EQ(textAt(panel + "TotalKm"), "0.0 KM");
    EXPECT_EQ(textAt(panel + "BestTime"), "0");
    EXPECT_EQ(textAt(panel + "Money"), "0 $");
    // Closing and opening again keeps the name; so does the next visit of the menu.
    closeProfile();
    openProfile();
    EXPECT_EQ(Prefs::getString("PlayerName"), name);
    loadScene("MainMenu");
    openProfile();
    EXPECT_EQ(Prefs::getString("PlayerName"), name);
}

TEST_F(Profile, TheNumberIsDrawnBeforeTheLetter) {
    for (const std::uint64_t seed : {1u, 7u, 2024u}) {
        SCOPED_TRACE(seed);
        // A name already stored is kept, so without this the second seed would still show the
        // first seed's name.
        Prefs::deleteAll();
        loadScene("MainMenu");
        Random::seed(seed);
        const int number = Random::range(0, 10000000);
        const int letter = Random::range(0, 26);
        // Seeding again rewinds the generator, so the profile draws the same two values as the
        // lines above. It has to come after the scene is loaded, as a draw made during loading
        // would shift the sequence. A number 42 and a letter 10 give "K42".
        Random::seed(seed);
        openProfile();
        EXPECT_EQ(Prefs::getString("PlayerName"),
                  std::string(1, static_cast<char>('A' + letter)) + std::to_string(number));
    }
}

TEST_F(Profile, TheTotalsFollowTheStoreWhileTheWindowShows) {
    Prefs::setInt("WhichLevel", 11);
    loadScene("MainMenu");
    openProfile();
    // Changed while the window is open and not reopened: the single step below must be enough for
    // the labels to follow.
    Prefs::setFloat("SaveKilomater", 12.34f);
    Prefs::setFloat("BestTime1", 2.35f);
    Prefs::setInt("ToatlMoney", 4250);
    step(1);
    const std::string panel = "/Canvas/ProfileWindow/Panel/";
    // The level is shown as stored and not capped at the ten it is counted against.
    EXPECT_EQ(textAt(panel + "Progress"), "11/10");
    // Kilometres are cut to one decimal, 12.34 to 12.3, while the best time keeps its two.
    EXPECT_EQ(textAt(panel + "TotalKm"), "12.3 KM");
    EXPECT_EQ(textAt(panel + "BestTime"), "2.35");
    EXPECT_EQ(textAt(panel + "Money"), "4250 $");
}

class Ranking : public ProgressTest {
protected:
    // The name is stored before the menu loads, and it is fixed, so an entry called "K42" is the
    // player's in the tests that follow.
    void SetUp() override {
        ProgressTest::SetUp();
        Prefs::setString("PlayerName", "K42");
        loadScene("MainMenu");
    }
    // Stands in for an answer from the server. A later call replaces the list, but the rows change
    // only at the next press of the world button. The MainMenu scene must be loaded, since the
    // component lives in it.
    static void boardHolds(std::vector<LeaderboardEntry> entries) {
        LeaderboardReply r;
        r.ok = true;
        r.entries = std::move(entries);
        at("/Leaderboard")->getComponent<HostedLeaderboard>()->takeReply(std::move(r));
    }
    static std::string row(int r) { return textAt("/Canvas/WorldWindow/Panel/Row" + std::to_string(r) + "/Name"); }
    static Color background(int r) {
        return at("/Canvas/WorldWindow/Panel/Row" + std::to_string(r))->getComponent<Image>()->color;
    }
    static std::string rankLine() { return textAt("/Canvas/WorldWindow/Panel/Rank"); }
    // Compared with == and !=, without tolerance, so the channels are written as the same
    // divisions by 255 and not as rounded decimals.
    static const Color& playersColour() {
        static const Color c{13 / 255.0f, 0, 1, 103 / 255.0f};
        return c;
    }
    // Scores fall from 99 as i rises, so the list is already in ranking order. entries(5, 3) gives
    // P1 99, P2 98, K42 97, P4 96, P5 95; playerAt 0 matches no i and leaves the player out.
    static std::vector<LeaderboardEntry> entries(int count, int playerAt = 0) {
        std::vector<LeaderboardEntry> out;
        for (int i = 1; i <= count; ++i) out.push_back({i == playerAt ? "K42" : "P" + std::to_string(i), 100 - i, i});
        return out;
    }
};

TEST_F(Ranking, ThePlayerAtRowThreeIsMarkedAndTheRankSaysThree) {
    boardHolds(entries(5, 3));
    click("/Canvas/MainPage/WorldButton");
    EXPECT_TRUE(shown("/Canvas/WorldWindow"));
    EXPECT_EQ(row(1), "P1              99");
    // Name and score are joined by a fixed run of spaces, not padded to a column: the longer name
    // pushes its score one place to the right.
    EXPECT_EQ(row(3), "K42              97");
    // Compares two truths, so one check demands the colour on row 3 and forbids it on the other
    // four.
    for (int r = 1; r <= 5; ++r) EXPECT_EQ(background(r) == playersColour(), r == 3) << r;
    EXPECT_EQ(rankLine(), "YOUR RANKING IN WORLDWIDE IS 3");
    EXPECT_EQ(Log::count("You Ranking in worldwide is3"), 1u);
    EXPECT_TRUE(Log::contains("5"));
}

TEST_F(Ranking, ThePlayerAtRowFiveAndThePlayerBeyondTheFive) {
    // Row five is the last one shown, the edge at which a rank is still found.
    boardHolds(entries(6, 5));
    click("/Canvas/MainPage/WorldButton");
    EXPECT_EQ(rankLine(), "YOUR RANKING IN WORLDWIDE IS 5");
    boardHolds(entries(7, 0));
    click("/Canvas/MainPage/WorldButton");
    EXPECT_EQ(row(5), "P5              95");
    EXPECT_EQ(rankLine(), "YOUR WORLDWIDE RANKING IS GREATER THEN >5") << "the rank is looked for anew";
    // Row 5 was marked by the first press; the second has to take the mark off again.
    for (int r = 1; r <= 5; ++r) EXPECT_NE(background(r), playersColour()) << r;
}

TEST_F(Ranking, TwoEntriesFillTwoRowsAndTheRestKeepWhatTheyShowed) {
    boardHolds(entries(2));
    click("/Canvas/MainPage/WorldButton");
    EXPECT_EQ(row(1), "P1              99");
    EXPECT_EQ(row(2), "P2              98");
    // "---" is the text the rows have before any list fills them.
    for (int r = 3; r <= 5; ++r) EXPECT_EQ(row(r), "---") << r;
}

TEST_F(Ranking, APlayerWithoutANameHasNoRowEvenBesideANamelessEntry) {
    Prefs::setString("PlayerName", "");
    // The stored name and the first entry's name are both empty, so a bare comparison of the two
    // would mark row 1 as the player's.
    boardHolds({{"", 50, 1}, {"P2", 40, 2}});
    click("/Canvas/MainPage/WorldButton");
    EXPECT_NE(background(1), playersColour());
    EXPECT_EQ(rankLine(), "YOUR WORLDWIDE RANKING IS GREATER THEN >5");
}

TEST_F(Ranking, NoConnectionOpensItsWindowAndChangesNothingElse) {
    // No address set: the client has never read the board.
    click("/Canvas/MainPage/WorldButton");
    EXPECT_TRUE(shown("/Canvas/NoNetworkWindow"));
    EXPECT_FALSE(shown("/Canvas/WorldWindow"));
    // The failed press must leave rows and rank line as the scene loaded them.
    EXPECT_EQ(row(1), "---");
    EXPECT_EQ(rankLine(), "");
    // A board read before, then the device loses its network: the error window again, and the
    // rows (filled by the press from the list still held) are the only change.
    click("/Canvas/NoNetworkWindow/Panel/OkButton");
    boardHolds(entries(3));
    // The list is already held at this point, so it is the device's state alone that must bring up
    // the error window.
    Application::setInternetReachability(NetworkReachability::NotReachable);
    click("/Canvas/MainPage/WorldButton");
    EXPECT_TRUE(shown("/Canvas/NoNetworkWindow"));
    EXPECT_FALSE(shown("/Canvas/WorldWindow"));
}

} // namespace
