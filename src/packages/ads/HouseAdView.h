#pragma once
// A house ad on the screen: the component of the ad templates ("HouseAdInterstitial",
// "HouseAdVideo"; the picture itself is the template's), which the network starts with
// play(). Everything it does runs on unscaled time, so it goes on while it holds game time.
//
//   interstitial: `countdownText` (on `countdownPanel`) counts the whole seconds until
//                 `closeButton` shows (closableAfter), then the ad may be closed.
//   video:        `progressBar` fills and `mover` travels from `moveFrom` to `moveTo` over the
//                 video's length, `countdownText` counts the seconds to its end, `closeButton`
//                 shows after closableAfter (closing before the end skips the video: no
//                 reward); at the end `rewardNotice` shows and ended() is reported.
// The countdown panel (the countdown text's own object when none is set) shows while it counts.
//
// The player closes it with the close button (mouse or touch) or, once it shows, with Escape,
// Return or a gamepad's A or B button. A chosen outcome closes it by itself: Complete at the
// end (an interstitial once it may be closed), Skip as soon as it may be closed. While it is
// on the screen it covers the game (HouseAds::coverGame); closing it gives the game back at
// once, and it is destroyed at the end of the frame.
#include <functional>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "packages/ads/HouseAds.h"

namespace citydrive {

class HouseAdView : public Component {
public:
    CITYDRIVE_COMPONENT(HouseAdView);
    Ref<Text> countdownText;
    Ref<GameObject> countdownPanel;
    Ref<Button> closeButton;
    Ref<Image> progressBar;
    Ref<RectTransform> mover;
    Vec2 moveFrom{0, 0};
    Vec2 moveTo{0, 0};
    Ref<GameObject> rewardNotice;
    Ref<GameObject> testBadge;

    struct Play {
        bool video = false;
        float length = 15;        // a video's length (seconds)
        float closableAfter = 5;  // seconds before the ad may be closed
        bool testAd = false;      // shows `testBadge`
        std::optional<HouseAdOutcome> outcome; // closes it by itself
        std::function<void()> ended;            // a video reached its end
        std::function<void(bool ended)> closed; // the ad was closed
    };
    void play(Play play);
    // Takes it off the screen without a word to the network (its ad is gone).
    void dismiss();

    void close();
    bool closable() const;
    bool playing() const { return playing_; }
    bool ended() const { return ended_; }
    double elapsed() const { return elapsed_; }

    static void describe(TypeBuilder<HouseAdView>& t);

protected:
    void update() override;
    void onDestroy() override;

private:
    void refresh();
    void release();

    Play play_;
    bool playing_ = false;
    bool ended_ = false;
    bool covering_ = false;
    double elapsed_ = 0;
};

} // namespace citydrive
