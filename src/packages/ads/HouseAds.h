#pragma once
// What the two house ad networks (HouseAdNetwork.h, HouseVideoNetwork.h) share: the overlay
// their ads are drawn on, the timers of their loads, how a load turns out, the outcomes a
// script has chosen for the next full-screen ads, and the pause of the game under one.
//
// - The overlay is an object "HouseAds" that survives scene loads, with a canvas drawn above
//   every canvas of the game (sort order 1000; 1280x720 matched on the height, so that one
//   canvas unit is one density-independent unit of a phone screen 720 units high). Each ad is a
//   copy of a template under it ("HouseAdBanner", "HouseAdInterstitial", "HouseAdVideo"): the
//   game's own cars and city, made by tools/scenes/houseads.py.
// - Loads take AdServiceSettings::loadSeconds of unscaled time, ticked by the overlay's
//   HouseAdServer every frame, so they go on while an ad holds game time (0 s: at once).
// - Fill: the n-th request fails with a network error when failRate's share of the requests up
//   to it grows at n, else gets an ad when fillRate's share grows at n, else finds none ("No
//   fill"): the same, evenly spread results every run.
// - A full-screen ad covers the game while it shows: game time stands still (Time.h), the
//   game's sound is paused (AudioListener.h) and its controls read nothing (TouchInput.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"

namespace citydrive {

// How the next full-screen ad ends, as a script chooses it for the player.
enum class HouseAdOutcome {
    Complete, // plays to its end and closes (a video pays its reward)
    Skip,     // is closed as soon as it can be (a video before its end: no reward)
    Fail,     // does not play: the network reports an error
};

enum class HouseAdFill { Filled, NoFill, NetworkError };

class HouseAds {
public:
    // Chosen outcomes wait in order, one for each full-screen ad that shows next.
    static void queueOutcome(HouseAdOutcome outcome);
    static std::optional<HouseAdOutcome> takeOutcome();
    static std::size_t queuedOutcomes();

    // The overlay (made when first needed).
    static GameObject& overlay();
    // A copy of an ad template on the overlay, or nullptr (logged) when there is none.
    static GameObject* showCreative(std::string_view templateName);

    // The result of the next load request.
    static HouseAdFill nextFill();
    // The message a failed load reports.
    static std::string failureMessage(HouseAdFill fill);

    // Runs `run` once `seconds` of unscaled time have passed (0: at once, before returning 0).
    // Returns the timer's id for cancel().
    static std::uint64_t after(float seconds, std::function<void()> run);
    static void cancel(std::uint64_t timer);
    static std::size_t pendingTimers();
    // Runs the timers that are due (the overlay's server, every frame).
    static void tick();

    // A full-screen ad began or stopped covering the game.
    static void coverGame();
    static void uncoverGame();
    static bool gameCovered();
};

} // namespace citydrive
