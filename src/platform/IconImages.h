#pragma once
// The interface's icons, drawn in code like the other generated sprites (GeneratedImages.h):
//   "ring"                      a circle's outline (outlines of the on-screen controls)
//   "wheel"                     a steering wheel (the on-screen wheel)
//   "steer_arrows", "steer_wheel" and their "_on" forms: the steering-style buttons, plain
//                               and chosen (a dark icon on a bright disc)
//   "pause", "lock", "check", "home"
//   "car_compact", "car_coupe", "car_sedan", "car_muscle", "car_super": each garage car from
//                               the side, in its paint
// White unless the picture has its own colours: an Image's colour tints it.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Image2D.h"

namespace citydrive {

const std::vector<std::string>& iconImageNames();
// Draws icon `name` into `img` (square); false when `name` is no icon.
bool drawIcon(std::string_view name, Image2D& img);

} // namespace citydrive
