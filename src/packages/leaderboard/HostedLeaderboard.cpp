/*
 * Reads the address once at start, then keeps at most one request under way. Refresh starts a
 * detached worker that fetches and parses; its reply comes back through a ticket to takeReply,
 * which replaces both sorted lists or goes to fail. The `inFlight_` flag links the two ends:
 * Refresh sets it, and takeReply, or a thread that can't start, clears it. Without an address the
 * component stays idle for good, as update and Refresh both return at once.
 */
#include "packages/leaderboard/HostedLeaderboard.h"

#include <algorithm>
#include <cmath>
#include <system_error>
#include <thread>

#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "packages/leaderboard/HttpGet.h"
#include "packages/leaderboard/LeaderboardSettings.h"

namespace citydrive {
namespace {
// The lower bound matters because libcurl takes a total timeout of 0 as no limit: 0 seconds
// becomes 50 ms, 3 becomes 3000 and 1000 becomes 600000.
long millis(float seconds) { return std::lround(std::clamp(seconds, 0.05f, 600.0f) * 1000.0f); }
} // namespace

void HostedLeaderboard::describe(TypeBuilder<HostedLeaderboard>& t) {
    using H = HostedLeaderboard;
    t.field("refreshSeconds", &H::refreshSeconds)
        .field("connectTimeoutSeconds", &H::connectTimeoutSeconds)
        .field("timeoutSeconds", &H::timeoutSeconds)
        .field("maxReplyBytes", &H::maxReplyBytes)
        .field("maxEntries", &H::maxEntries)
        .field("maxNameLength", &H::maxNameLength)
        .op("Refresh", &H::Refresh);
}

void HostedLeaderboard::start() {
    address_ = LeaderboardSettings::url();
    if (address_.empty()) {
        state_ = LeaderboardState::NoAddress;
        Log::info("Leaderboard: no address is set (leaderboard.url); the world-wide ranking is offline");
        return;
    }
    // Must come before the first Refresh, whose worker may use libcurl at once.
    httpGlobalInit();
    Refresh();
}

void HostedLeaderboard::update() {
    if (address_.empty() || inFlight_) return;
    // The interval runs from the start of one request to the start of the next, and a setting
    // below one second counts as one.
    if (Time::unscaledTime() - lastRequest_ >= std::max(1.0f, refreshSeconds)) Refresh();
}

void HostedLeaderboard::Refresh() {
    if (address_.empty() || inFlight_) return;
    inFlight_ = true;
    lastRequest_ = Time::unscaledTime();
    // Ready and Failed stay as they are during a repeat request, so the screens don't flicker at
    // each refresh.
    if (state_ != LeaderboardState::Ready && state_ != LeaderboardState::Failed) state_ = LeaderboardState::Waiting;
    // A new flag for each request, shared with the worker so that it outlives the component.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    HttpGetRequest request{address_, millis(connectTimeoutSeconds), millis(timeoutSeconds),
                           static_cast<std::size_t>(std::max(1, maxReplyBytes))};
    // Negative settings are raised first, since the cast would turn -1 into a huge size.
    const LeaderboardLimits limits{static_cast<std::size_t>(std::max(0, maxEntries)),
                                   static_cast<std::size_t>(std::max(1, maxNameLength))};
    auto ticket = MainThreadQueue::ticket(*this);
    // The worker owns copies of everything it reads; it never touches the component, and its
    // reply is dropped by the queue if the component is gone when it comes.
    try {
        std::thread([request = std::move(request), limits, ticket, cancel = cancel_] {
            const HttpGetResult got = httpGet(request, cancel.get());
            LeaderboardReply reply;
            if (got.ok)
                reply = parseLeaderboardReply(got.body, limits);
            else
                reply.error = got.error;
            ticket.post(
                [reply = std::move(reply)](HostedLeaderboard& board) mutable { board.takeReply(std::move(reply)); });
        }).detach();
    } catch (const std::system_error& e) {
        // No reply will come to clear this, and while it is set no later request could start.
        inFlight_ = false;
        fail(std::string("no worker thread: ") + e.what());
    }
}

void HostedLeaderboard::takeReply(LeaderboardReply reply) {
    inFlight_ = false;
    if (!reply.ok) {
        fail(reply.error.empty() ? "no reply" : reply.error);
        return;
    }
    if (reply.entriesDropped > 0)
        Log::info("Leaderboard: kept the first " + std::to_string(reply.entries.size()) + " entries, " +
                  std::to_string(reply.entriesDropped) + " more left out");
    // Each list is sorted from the service's order; reversing one to get the other would also
    // reverse equal scores.
    highToLow_ = reply.entries;
    std::stable_sort(highToLow_.begin(), highToLow_.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    lowToHigh_ = reply.entries;
    std::stable_sort(lowToHigh_.begin(), lowToHigh_.end(),
                     [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score < b.score; });
    hasList_ = true;
    ++version_;
    if (state_ != LeaderboardState::Ready)
        Log::info("Leaderboard: " + std::to_string(highToLow_.size()) + " entries from " + addressForLog(address_));
    state_ = LeaderboardState::Ready;
    lastError_.clear();
}

void HostedLeaderboard::fail(const std::string& why) {
    // Said once per run of failures, not at every retry.
    if (state_ != LeaderboardState::Failed || why != lastError_)
        Log::warning("Leaderboard: " + addressForLog(address_) + " could not be read (" + why +
                     "); the world-wide ranking is offline");
    state_ = LeaderboardState::Failed;
    lastError_ = why;
}

// Only raises the flag and doesn't wait for the worker; the pointer is null if no request was ever
// made.
void HostedLeaderboard::onDestroy() {
    if (cancel_) cancel_->store(true);
}

} // namespace citydrive
