/*
 * Writes the bike's speed and gear into two text labels on each update(), either of which may be
 * absent. The static speedText() does the rounding and adds the unit.
 */
#include "game/riding/Speedometer.h"

#include "engine/TypeBuilder.h"
#include "engine/ui/Text.h"
#include "packages/bike/BikeController.h"

#include <cmath>
#include <fmt/format.h>

namespace citydrive {

std::string Speedometer::speedText(float shown, bool kmh) {
    // Halves to the even neighbour; a finite speed always (a broken one shows 0).
    double whole = std::isfinite(shown) ? std::nearbyint(static_cast<double>(shown)) : 0.0;
    if (whole == 0) whole = 0; // no "-0"
    return fmt::format("{}{}", static_cast<long long>(whole), kmh ? " Kmph" : " Mph");
}

void Speedometer::update() {
    const BikeController* c = controller.get();
    if (!c) return;
    // The number comes from displayFactor and the unit from kmh, so the two must agree. A speed of
    // 10 with a factor of 2.25 gives 22.5 and shows 22.
    if (Text* t = mph.get()) t->text = speedText(c->currentSpeed * c->displayFactor, c->kmh);
    if (Text* t = gear.get()) t->text = fmt::format("Gear {}", c->currentGear + 1);
}

void Speedometer::describe(TypeBuilder<Speedometer>& t) {
    t.field("controller", &Speedometer::controller).field("mph", &Speedometer::mph).field("gear", &Speedometer::gear);
}

} // namespace citydrive
