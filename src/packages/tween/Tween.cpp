/*
 * Runs fill tweens from one shared list, holding at most one entry per image. Tween::fillAmount()
 * adds an entry, TweenSystem moves every entry on by the frame's time, and finished entries or
 * those whose image is gone are removed after the pass.
 */
#include "packages/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/FrameLoop.h"
#include "engine/ProcessValue.h"

namespace citydrive {
namespace {

struct FillTween {
    Ref<Image> image;
    float from = 0;
    float to = 0;
    float seconds = 0;
    double elapsed = 0;
};

// The tweens under way (emptied with the rest of the process state between tests).
std::vector<FillTween>& tweens() {
    static ProcessValue<std::vector<FillTween>> list;
    return list.ref();
}

class TweenSystem : public FrameSystem {
public:
    TweenSystem() : FrameSystem(SystemOrder::Tweens) {}

    static void ensureRunning() {
        static TweenSystem instance;
        FrameLoop::addSystem(&instance); // no-op when already there
    }

    void afterLateUpdate(float dt) override {
        auto& list = tweens();
        for (FillTween& t : list) {
            Image* image = t.image.get();
            if (!image) continue;
            t.elapsed = std::min<double>(t.seconds, t.elapsed + dt);
            // Entries always have a duration above 0, so the division holds. From 0.2 to 0.8 over
            // 2 seconds, 0.5 seconds in gives a share of 0.25 and a fill of 0.35.
            const float share = static_cast<float>(t.elapsed / t.seconds);
            // The end value is written directly, so rounding cannot leave the fill just short of
            // it.
            image->setFillAmount(share >= 1 ? t.to : t.from + (t.to - t.from) * share);
        }
        std::erase_if(list, [](const FillTween& t) { return !t.image || t.elapsed >= t.seconds; });
    }
};

auto findTween(const Image& image) {
    auto& list = tweens();
    return std::find_if(list.begin(), list.end(), [&](const FillTween& t) { return t.image.get() == &image; });
}

} // namespace

void Tween::fillAmount(Image& image, float to, float seconds) {
    // Comes before the checks, so even a target that is not finite stops the tween under way.
    cancel(image);
    if (!std::isfinite(to)) return;
    // Written as a negated comparison because NaN fails every comparison and must land here too.
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        image.setFillAmount(to);
        return;
    }
    TweenSystem::ensureRunning();
    tweens().push_back(FillTween{Ref<Image>(&image), image.fillAmount, std::clamp(to, 0.0f, 1.0f), seconds, 0});
}

bool Tween::running(const Image& image) { return findTween(image) != tweens().end(); }

void Tween::cancel(const Image& image) {
    if (auto it = findTween(image); it != tweens().end()) tweens().erase(it);
}

std::size_t Tween::count() { return tweens().size(); }

} // namespace citydrive
