#pragma once
// The client of the hosted web leaderboard: it holds the board's entries for the scene to show,
// read only (the game posts nothing). It reads the board over HTTP when it starts and again
// every `refreshSeconds` of real time while it lives, one request at a time, on a worker
// thread: the frame never waits for the network. The reply comes back through the main-thread
// queue (dropped if the client is gone by then) and is checked there as outside input
// (LeaderboardReply.h) before it replaces the list.
//
// Its state: no address (the setting "leaderboard.url" is empty: LeaderboardSettings.h),
// waiting for the first reply, ready (the last reply was good), or failed (no network, an
// error status, a timeout, a reply too large or malformed). A failure changes nothing but the
// state: the entries of the last good reply stay, and `ready()` is false until a good one
// comes, so the screens show their no-network window.
#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "packages/leaderboard/LeaderboardEntry.h"
#include "packages/leaderboard/LeaderboardReply.h"

namespace citydrive {

enum class LeaderboardState { NoAddress, Waiting, Ready, Failed };

class HostedLeaderboard : public Component {
public:
    CITYDRIVE_COMPONENT(HostedLeaderboard);
    float refreshSeconds = 60;
    float connectTimeoutSeconds = 3;
    float timeoutSeconds = 5;
    int maxReplyBytes = 256 * 1024;
    int maxEntries = 100;
    int maxNameLength = 20;

    LeaderboardState state() const { return state_; }
    bool ready() const { return state_ == LeaderboardState::Ready; }
    // Why the last request failed ("" when it did not).
    const std::string& lastError() const { return lastError_; }
    // The entries sorted by score, lowest first / highest first (equal scores keep the
    // service's order); nullptr while the client has no list.
    const std::vector<LeaderboardEntry>* entriesLowToHigh() const { return hasList_ ? &lowToHigh_ : nullptr; }
    const std::vector<LeaderboardEntry>* entriesHighToLow() const { return hasList_ ? &highToLow_ : nullptr; }
    // Goes up with every good reply taken.
    int version() const { return version_; }
    bool requestInFlight() const { return inFlight_; }

    // Asks the service now unless a request is already under way.
    void Refresh();

    // Takes a reply as the worker delivers it (main thread).
    void takeReply(LeaderboardReply reply);

    static void describe(TypeBuilder<HostedLeaderboard>& t);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void fail(const std::string& why);

    LeaderboardState state_ = LeaderboardState::Waiting;
    std::string lastError_;
    bool hasList_ = false;
    std::vector<LeaderboardEntry> lowToHigh_, highToLow_;
    int version_ = 0;
    bool inFlight_ = false;
    double lastRequest_ = 0;
    std::string address_;
    std::shared_ptr<std::atomic<bool>> cancel_;
};

} // namespace citydrive
