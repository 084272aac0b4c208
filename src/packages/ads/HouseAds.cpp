#include "packages/ads/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "packages/ads/AdServiceSettings.h"
#include "packages/ads/HouseAdServer.h"
#include "packages/input/TouchInput.h"

namespace citydrive {
namespace {

constexpr int kOverlaySortOrder = 1000; // above every canvas of the game

struct Timer {
    std::uint64_t id;
    double due; // unscaled time
    std::function<void()> run;
};

struct HouseState {
    std::deque<HouseAdOutcome> outcomes;
    Ref<GameObject> overlay;
    long requests = 0;
    std::uint64_t nextTimer = 1;
    std::vector<Timer> timers;
    int covers = 0;
};

// A process value: every test (and engine reset) starts with no overlay, timer or outcome.
// Never destroyed: ads held by process-wide values cancel their timers here when they go,
// which may be as the process exits.
HouseState& state() {
    static auto* s = new ProcessValue<HouseState>{HouseState{}};
    return s->ref();
}

// Whether `rate`'s share of the requests grows at request n (0-based): spreads the requests
// that get it evenly over a run.
bool shareGrowsAt(float rate, long n) {
    const double r = std::clamp(static_cast<double>(rate), 0.0, 1.0);
    return std::floor(static_cast<double>(n + 1) * r + 1e-9) > std::floor(static_cast<double>(n) * r + 1e-9);
}

} // namespace

void HouseAds::queueOutcome(HouseAdOutcome outcome) { state().outcomes.push_back(outcome); }

std::optional<HouseAdOutcome> HouseAds::takeOutcome() {
    auto& q = state().outcomes;
    if (q.empty()) return std::nullopt;
    const HouseAdOutcome o = q.front();
    q.pop_front();
    return o;
}

std::size_t HouseAds::queuedOutcomes() { return state().outcomes.size(); }

GameObject& HouseAds::overlay() {
    auto& s = state();
    if (GameObject* o = s.overlay.get()) return *o;
    GameObject* o = World::createObject("HouseAds");
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = Vec2(0, 0);
    rt->anchorMax = Vec2(1, 1);
    rt->sizeDelta = Vec2(0, 0);
    auto* canvas = o->addComponent<Canvas>();
    canvas->referenceResolution = Vec2(1280, 720);
    canvas->matchWidthOrHeight = 1;
    canvas->sortOrder = kOverlaySortOrder;
    o->addComponent<HouseAdServer>();
    World::dontDestroyOnLoad(*o);
    s.overlay = o;
    return *o;
}

GameObject* HouseAds::showCreative(std::string_view templateName) {
    const GameObject* proto = Resources::loadTemplate(templateName);
    if (!proto) {
        Log::error("house ads: no ad template \"" + std::string(templateName) + "\"; nothing shown");
        return nullptr;
    }
    return World::instantiate(*proto, &overlay().transform());
}

HouseAdFill HouseAds::nextFill() {
    const AdServiceSettings s = AdServiceSettings::current();
    const long n = state().requests++;
    if (shareGrowsAt(s.failRate, n)) return HouseAdFill::NetworkError;
    return shareGrowsAt(s.fillRate, n) ? HouseAdFill::Filled : HouseAdFill::NoFill;
}

std::string HouseAds::failureMessage(HouseAdFill fill) {
    return fill == HouseAdFill::NetworkError ? "Network error" : "No fill";
}

std::uint64_t HouseAds::after(float seconds, std::function<void()> run) {
    if (seconds <= 0) {
        run();
        return 0;
    }
    overlay(); // its server ticks the timers
    auto& s = state();
    const std::uint64_t id = s.nextTimer++;
    s.timers.push_back(Timer{id, Time::unscaledTime() + seconds, std::move(run)});
    return id;
}

void HouseAds::cancel(std::uint64_t timer) {
    if (timer == 0) return;
    std::erase_if(state().timers, [&](const Timer& t) { return t.id == timer; });
}

std::size_t HouseAds::pendingTimers() { return state().timers.size(); }

void HouseAds::tick() {
    const double now = Time::unscaledTime();
    // Due timers in the order they were set; a timer may set or cancel others as it runs.
    std::vector<std::uint64_t> due;
    for (const Timer& t : state().timers)
        if (t.due <= now + 1e-9) due.push_back(t.id);
    for (std::uint64_t id : due) {
        auto& timers = state().timers;
        auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.id == id; });
        if (it == timers.end()) continue;
        std::function<void()> run = std::move(it->run);
        timers.erase(it);
        run();
    }
}

void HouseAds::coverGame() {
    if (state().covers++ > 0) return;
    Time::pauseGameTime();
    AudioListener::pause();
    TouchInput::cover();
}

void HouseAds::uncoverGame() {
    auto& s = state();
    if (s.covers == 0 || --s.covers > 0) return;
    Time::resumeGameTime();
    AudioListener::resume();
    TouchInput::uncover();
}

bool HouseAds::gameCovered() { return state().covers > 0; }

} // namespace citydrive
