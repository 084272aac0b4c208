/*
 * Serves all placements from one video slot, whose status runs from Idle through Loading and
 * Loaded to Showing and back to Idle. After a successful initialize(), startLoad() draws a result
 * and sets a timer, and finishLoad() applies it. show() hands a loaded video to a HouseAdView,
 * whose closed handler reports the result and starts the next load. The state belongs to the
 * process, so timers and handlers look it up through state() when they run.
 */
#include "packages/ads/HouseVideoNetwork.h"

#include <cctype>
#include <cstdint>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ProcessValue.h"
#include "engine/World.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdView.h"
#include "packages/ads/HouseAds.h"

namespace citydrive {
namespace {

constexpr const char* kVideoTemplate = "HouseAdVideo";

enum class Status { Idle, Loading, Loaded, Showing };

struct VideoState {
    bool initialized = false;
    bool testMode = false;
    VideoAdNetwork::Callbacks cb;
    Status status = Status::Idle;
    std::uint64_t timer = 0;
    std::set<std::string> asked; // placements asked about, told when a video is ready
};

// A process value (every test starts uninitialised); never destroyed, like HouseAds' state.
VideoState& state() {
    static auto* s = new ProcessValue<VideoState>{VideoState{}};
    return s->ref();
}

void finishLoad(HouseAdFill fill) {
    VideoState& s = state();
    s.timer = 0;
    if (fill != HouseAdFill::Filled) {
        // Idle is set before the error is reported, so a handler may already ask for a new load.
        // No retry is set here: the slot waits until isReady() or show() finds it Idle.
        s.status = Status::Idle;
        if (s.cb.error) s.cb.error("The video could not be loaded: " + HouseAds::failureMessage(fill));
        return;
    }
    s.status = Status::Loaded;
    // Copied: a handler may ask about more placements.
    const std::set<std::string> asked = s.asked;
    for (const std::string& p : asked)
        if (s.cb.ready) s.cb.ready(p);
}

void startLoad() {
    VideoState& s = state();
    // Loads start only from Idle, so callers may ask at any time without starting a second load or
    // disturbing a video that is loaded or showing.
    if (!s.initialized || s.status != Status::Idle) return;
    // Must come before after(): with loadSeconds 0, finishLoad() runs inside that call, and
    // setting Loading later would overwrite its Loaded or Idle.
    s.status = Status::Loading;
    const HouseAdFill fill = HouseAds::nextFill();
    s.timer = HouseAds::after(AdServiceSettings::current().loadSeconds, [fill] { finishLoad(fill); });
}

void fail(const std::string& placementId, const std::string& why) {
    VideoState& s = state();
    if (s.cb.error) s.cb.error(why);
    if (s.cb.finished) s.cb.finished(placementId, VideoAdResult::Failed);
}

} // namespace

HouseVideoNetwork& HouseVideoNetwork::instance() {
    static HouseVideoNetwork network;
    return network;
}

bool HouseVideoNetwork::validGameId(const std::string& gameId) {
    if (gameId.size() != 7) return false;
    // "1234567" passes and "12a4567" does not. The cast matters because isdigit is undefined for a
    // negative char.
    for (char c : gameId)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

void HouseVideoNetwork::initialize(const std::string& gameId, bool testMode, Callbacks callbacks) {
    VideoState& s = state();
    if (s.initialized) return;
    // A refused id leaves initialized false and keeps none of the callbacks, so a later call with
    // a valid id still works.
    if (!validGameId(gameId)) {
        if (callbacks.error) callbacks.error("The video service was not initialised: the game id \"" + gameId +
                                             "\" is not seven digits");
        return;
    }
    s.initialized = true;
    s.testMode = testMode;
    // Stored before the load starts, since a load without delay reports through them at once.
    s.cb = std::move(callbacks);
    startLoad();
}

bool HouseVideoNetwork::isInitialized() const { return state().initialized; }

bool HouseVideoNetwork::isReady(const std::string& placementId) {
    VideoState& s = state();
    if (!s.initialized || placementId.empty()) return false;
    // Recorded before the status is checked, so a placement that gets false here is told when the
    // video is ready. With loadSeconds 0, the load below finishes inside the call and the answer
    // can be true.
    s.asked.insert(placementId);
    if (s.status == Status::Idle) startLoad();
    return s.status == Status::Loaded;
}

void HouseVideoNetwork::show(const std::string& placementId) {
    VideoState& s = state();
    if (!isReady(placementId)) {
        fail(placementId, "The placement \"" + placementId + "\" is not ready");
        return;
    }
    // The video is used up whether or not it plays, and startLoad() on the failure path needs
    // Idle. The outcome is taken only after the ready check, so a refused show() leaves the queue
    // as it was.
    s.status = Status::Idle;
    const std::optional<HouseAdOutcome> chosen = HouseAds::takeOutcome();
    GameObject* v = chosen == HouseAdOutcome::Fail ? nullptr : HouseAds::showCreative(kVideoTemplate);
    auto* view = v ? v->getComponent<HouseAdView>() : nullptr;
    if (!view) {
        if (v) World::destroy(v);
        fail(placementId, "The video could not be played");
        startLoad();
        return;
    }
    s.status = Status::Showing;
    const AdServiceSettings settings = AdServiceSettings::current();
    HouseAdView::Play p;
    p.video = true;
    p.length = settings.videoSeconds;
    p.closableAfter = settings.skipAfterSeconds;
    p.testAd = s.testMode;
    p.outcome = chosen ? chosen : Application::headless() ? std::optional(HouseAdOutcome::Complete) : std::nullopt;
    // The placement is captured by value because the ad outlives this call. Idle is set before
    // finished() so that its handler can start a load through isReady(); the startLoad() below
    // then does nothing.
    p.closed = [placementId](bool ended) {
        VideoState& now = state();
        if (now.status == Status::Showing) now.status = Status::Idle;
        if (now.cb.finished) now.cb.finished(placementId, ended ? VideoAdResult::Finished : VideoAdResult::Skipped);
        startLoad();
    };
    view->play(std::move(p));
    if (s.cb.started) s.cb.started(placementId);
}

} // namespace citydrive
