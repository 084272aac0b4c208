// The hosted leaderboard client against the repository's reference service on a local port:
// what it holds after a good reply, an empty one, an error status, a reply too slow, too large
// or malformed, a name with markup, and a service that is gone; and that its reply reaches
// only a client that is still there.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "packages/leaderboard/HostedLeaderboard.h"
#include "engine/settings/Settings.h"
#include "packages/leaderboard/LeaderboardSettings.h"
#include "support/LeaderboardServer.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class HostedLeaderboardTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        server = std::make_unique<LeaderboardServer>(boardDir.path() / "board.sqlite");
    }
    void TearDown() override {
        Settings::overrideForRun("leaderboard.url", "");
        WorldTest::TearDown();
    }
    // A client reading `url`, started, its first reply taken.
    HostedLeaderboard& client(const std::string& url, float timeoutSeconds = 5) {
        EXPECT_EQ(Settings::overrideForRun("leaderboard.url", url), "");
        auto* c = World::createObject("Leaderboard")->addComponent<HostedLeaderboard>();
        c->timeoutSeconds = timeoutSeconds;
        c->connectTimeoutSeconds = timeoutSeconds;
        waitForReply(*c);
        return *c;
    }
    // Frames run while the reply is on its way over the network (real time: the request is
    // real HTTP), up to a deadline far beyond every timeout used here.
    static void waitForReply(HostedLeaderboard& c) {
        step(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (c.requestInFlight() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            step(1);
        }
        ASSERT_FALSE(c.requestInFlight()) << "no reply came";
    }
    TempDir boardDir;
    std::unique_ptr<LeaderboardServer> server;
};

TEST_F(HostedLeaderboardTest, AGoodReplyGivesTheEntriesSortedBothWays) {
    server->add("A100", 12, 30);
    server->add("B200", 40, 5);
    server->add("C300", 25, 17);
    const HostedLeaderboard& c = client(server->url());
    EXPECT_EQ(c.state(), LeaderboardState::Ready);
    EXPECT_TRUE(c.ready());
    ASSERT_NE(c.entriesHighToLow(), nullptr);
    EXPECT_EQ(*c.entriesHighToLow(),
              (std::vector<LeaderboardEntry>{{"B200", 40, 5}, {"C300", 25, 17}, {"A100", 12, 30}}));
    EXPECT_EQ(*c.entriesLowToHigh(),
              (std::vector<LeaderboardEntry>{{"A100", 12, 30}, {"C300", 25, 17}, {"B200", 40, 5}}));
    EXPECT_EQ(c.version(), 1);
}

TEST_F(HostedLeaderboardTest, AnEmptyBoardIsAListWithNoEntries) {
    const HostedLeaderboard& c = client(server->url());
    EXPECT_TRUE(c.ready());
    ASSERT_NE(c.entriesHighToLow(), nullptr);
    EXPECT_TRUE(c.entriesHighToLow()->empty());
}

TEST_F(HostedLeaderboardTest, MarkupInANameArrivesAsPlainTextThatOpensNoTag) {
    server->add("<color=#ff0000>PWNED</color><size=300>", 99, 1);
    const HostedLeaderboard& c = client(server->url());
    ASSERT_TRUE(c.ready());
    const std::string& name = c.entriesHighToLow()->front().name;
    EXPECT_EQ(name.find_first_of("<>"), std::string::npos) << name;
    EXPECT_EQ(name, "\u2039color=#ff0000\u203aPWNED"); // and bounded to 20 characters
}

struct FailureCase {
    const char* what;
    std::string path; // on the reference service; empty: the service is stopped first
    float timeoutSeconds;
    const char* because; // part of the logged reason
};

TEST_F(HostedLeaderboardTest, EveryWayAReplyCanFailLeavesNoListAndSaysSoOnce) {
    const FailureCase cases[] = {
        {"an error status", "/test/status/500", 5, "status 500"},
        {"a missing page", "/test/status/404", 5, "status 404"},
        {"slower than the timeout", "/test/slow?seconds=3", 0.5f, "timed out"},
        {"ten megabytes", "/test/huge?bytes=10000000", 5, "larger than"},
        {"malformed JSON", "/test/malformed", 5, "not JSON"},
        {"the service stopped", "", 5, "could not be read"},
    };
    for (const FailureCase& f : cases) {
        SCOPED_TRACE(f.what);
        Log::clear();
        if (f.path.empty()) server->stop();
        const std::string url = f.path.empty() ? server->url() : server->at(f.path);
        HostedLeaderboard& c = client(url, f.timeoutSeconds);
        EXPECT_EQ(c.state(), LeaderboardState::Failed);
        EXPECT_FALSE(c.ready());
        EXPECT_EQ(c.entriesHighToLow(), nullptr);
        EXPECT_EQ(Log::count("could not be read"), 1u);
        EXPECT_TRUE(Log::contains(f.because)) << c.lastError();
        // The address's path and query stay out of the log.
        EXPECT_FALSE(Log::contains("/test/")) << Log::lines().back();
        World::destroyImmediate(&c.gameObject());
    }
}

TEST_F(HostedLeaderboardTest, AFailedRefreshKeepsTheLastGoodListButIsNotReady) {
    server->add("A100", 12, 30);
    HostedLeaderboard& c = client(server->url());
    ASSERT_TRUE(c.ready());
    server->stop();
    c.Refresh();
    waitForReply(c);
    EXPECT_EQ(c.state(), LeaderboardState::Failed);
    ASSERT_NE(c.entriesHighToLow(), nullptr);
    EXPECT_EQ(c.entriesHighToLow()->size(), 1u);
    EXPECT_EQ(c.version(), 1);
}

TEST_F(HostedLeaderboardTest, WithNoAddressItAsksNothingAndStaysOffline) {
    const std::size_t waiting = MainThreadQueue::pending();
    EXPECT_EQ(Settings::overrideForRun("leaderboard.url", ""), "");
    auto* c = World::createObject("Leaderboard")->addComponent<HostedLeaderboard>();
    step(3);
    EXPECT_EQ(c->state(), LeaderboardState::NoAddress);
    EXPECT_FALSE(c->requestInFlight());
    EXPECT_EQ(MainThreadQueue::pending(), waiting);
    EXPECT_EQ(c->entriesHighToLow(), nullptr);
}

TEST_F(HostedLeaderboardTest, AnAddressThatIsNotAWebAddressCountsAsNone) {
    for (const char* url : {"file:///etc/passwd", "ftp://host/board", "http://host/with space", "gopher://x"}) {
        SCOPED_TRACE(url);
        EXPECT_NE(Settings::overrideForRun("leaderboard.url", url), "");
        EXPECT_EQ(LeaderboardSettings::url(), "");
    }
    EXPECT_EQ(Settings::overrideForRun("leaderboard.url", "https://example.invalid/board?key=1"), "");
    EXPECT_EQ(LeaderboardSettings::url(), "https://example.invalid/board?key=1");
}

TEST_F(HostedLeaderboardTest, AReplyForAClientThatIsGoneIsDropped) {
    server->add("A100", 12, 30);
    EXPECT_EQ(Settings::overrideForRun("leaderboard.url", server->at("/test/slow?seconds=0.3")), "");
    GameObject* g = World::createObject("Leaderboard");
    g->addComponent<HostedLeaderboard>();
    step(1); // started: the request is on its way
    World::destroy(g);
    step(1);
    const std::size_t droppedBefore = MainThreadQueue::dropped();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (MainThreadQueue::dropped() == droppedBefore && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        step(1);
    }
    EXPECT_EQ(MainThreadQueue::dropped(), droppedBefore + 1);
}

} // namespace
