#pragma once
// The tweening package: values eased over a duration of game time. What the game tweens is an
// image's fill amount (the garage's stat bars fill to a car's values over 2 seconds):
//
//   Tween::fillAmount(*bar, 0.8f, 2.0f);
//
// The fill moves in a straight line from the amount the image has when the tween starts to the
// amount asked for, and reaches it exactly when the duration has passed. Tweens are stepped by
// the engine's frame loop in its "tweens" slot (after the animators, FrameLoop.h), once a frame,
// by that frame's game time: with time stopped they stand still. A new fill tween on an image
// replaces the one it had; a tween whose image is gone is dropped.
#include <cstddef>

#include "engine/ui/Image.h"

namespace citydrive {

class Tween {
public:
    // A duration of 0 or less (or not a number) sets the amount at once.
    static void fillAmount(Image& image, float to, float seconds);
    // Whether a fill tween of the image is still under way.
    static bool running(const Image& image);
    // Stops the image's fill tween where it is.
    static void cancel(const Image& image);
    // Tweens under way.
    static std::size_t count();
};

} // namespace citydrive
