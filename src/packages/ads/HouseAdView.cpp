/*
 * Runs one house ad from play() until close() or dismiss(). update() adds up unscaled time,
 * reports a video's end and closes the ad for a chosen outcome or a key, while refresh() sets the
 * template's parts from elapsed_. playing_ gates both the clock and close(), so nothing happens
 * before play(). covering_ matches this view's one coverGame() with one uncoverGame(), whichever
 * way the ad goes.
 */
#include "packages/ads/HouseAdView.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"

namespace citydrive {
namespace {
// The keys that close an ad once it may be closed: the desktop's Escape and Return, a
// gamepad's A and B (JoystickButton0 and 1; the platform maps Start to Return).
constexpr KeyCode kCloseKeys[] = {KeyCode::Escape, KeyCode::Return, KeyCode::JoystickButton0, KeyCode::JoystickButton1};

// A template may leave parts out, so null is passed over; setActive runs only on a change, though
// refresh() asks every frame.
void setShown(GameObject* g, bool shown) {
    if (g && g->activeSelf() != shown) g->setActive(shown);
}
} // namespace

void HouseAdView::play(Play p) {
    play_ = std::move(p);
    playing_ = true;
    ended_ = false;
    elapsed_ = 0;
    // HouseAds counts covers, so playing again must not add a second one: release() gives back
    // only one.
    if (!covering_) {
        covering_ = true;
        HouseAds::coverGame();
    }
    if (Button* b = closeButton.get()) b->onClick.addListener([this] { close(); });
    refresh();
}

bool HouseAdView::closable() const {
    if (!playing_) return false;
    return ended_ || elapsed_ >= play_.closableAfter;
}

void HouseAdView::update() {
    if (!playing_) return;
    elapsed_ += Time::unscaledDeltaTime();
    // The tolerance ends a 15 s video whose frame times add up to 14.9999999. ended_ is set before
    // the handler runs, so the end is reported once.
    if (play_.video && !ended_ && elapsed_ + 1e-6 >= play_.length) {
        ended_ = true;
        if (play_.ended) play_.ended();
        if (!playing_) return; // the network took it off in its handler
    }
    refresh();
    if (play_.outcome) {
        // With closableAfter 5 and length 15, Skip closes a video at about 5 s as not ended, and
        // Complete at about 15 s as ended.
        const bool done = *play_.outcome == HouseAdOutcome::Skip ? closable() : play_.video ? ended_ : closable();
        if (done) close();
        return;
    }
    if (!closable()) return;
    for (KeyCode k : kCloseKeys)
        if (Input::getKeyDown(k)) {
            close();
            return;
        }
}

void HouseAdView::refresh() {
    const double until = play_.video ? play_.length : play_.closableAfter;
    const double left = until - elapsed_;
    // A video counts to its end; an interstitial only until it may be closed.
    const bool counting = left > 0 && (play_.video || !closable());
    if (Text* t = countdownText.get()) {
        // Rounds up, so 4.2 s left reads "5"; the small subtraction keeps 4.0000001 from reading
        // "5" too.
        t->text = left > 0 ? std::to_string(static_cast<int>(std::ceil(left - 1e-6))) : "";
        if (!countdownPanel) setShown(&t->gameObject(), counting);
    }
    setShown(countdownPanel.get(), counting);
    if (Button* b = closeButton.get()) setShown(&b->gameObject(), closable());
    if (Image* bar = progressBar.get())
        bar->setFillAmount(play_.video ? static_cast<float>(std::clamp(elapsed_ / play_.length, 0.0, 1.0)) : 0.0f);
    if (RectTransform* m = mover.get()) {
        const float f = play_.video ? static_cast<float>(std::clamp(elapsed_ / play_.length, 0.0, 1.0)) : 0.0f;
        m->anchoredPosition = moveFrom + (moveTo - moveFrom) * f;
    }
    setShown(rewardNotice.get(), ended_);
    setShown(testBadge.get(), play_.testAd);
}

// playing_ is cleared first, so a button and a key in one frame close the ad once. The handler
// runs last, after this ad's cover has been given back.
void HouseAdView::close() {
    if (!playing_) return;
    playing_ = false;
    release();
    auto closed = std::move(play_.closed);
    play_.ended = nullptr;
    World::destroy(&gameObject());
    if (closed) closed(ended_);
}

void HouseAdView::dismiss() {
    playing_ = false;
    play_.ended = nullptr;
    play_.closed = nullptr;
    release();
    World::destroy(&gameObject());
}

void HouseAdView::release() {
    if (!covering_) return;
    covering_ = false;
    HouseAds::uncoverGame();
}

// Covers an object destroyed without close() or dismiss(); after either, covering_ is already
// false and nothing is given back twice.
void HouseAdView::onDestroy() { release(); }

void HouseAdView::describe(TypeBuilder<HouseAdView>& t) {
    t.field("countdownText", &HouseAdView::countdownText)
        .field("countdownPanel", &HouseAdView::countdownPanel)
        .field("closeButton", &HouseAdView::closeButton)
        .field("progressBar", &HouseAdView::progressBar)
        .field("mover", &HouseAdView::mover)
        .field("moveFrom", &HouseAdView::moveFrom)
        .field("moveTo", &HouseAdView::moveTo)
        .field("rewardNotice", &HouseAdView::rewardNotice)
        .field("testBadge", &HouseAdView::testBadge)
        .op("Close", &HouseAdView::close);
}

} // namespace citydrive
