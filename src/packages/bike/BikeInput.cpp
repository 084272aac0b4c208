/*
 * Binds the five riding values and the brake-linking flag to the names the type description knows
 * them by; no key is read here.
 */
#include "packages/bike/BikeInput.h"

#include "engine/TypeBuilder.h"

namespace citydrive {

void BikeInput::describe(TypeBuilder<BikeInput>& t) {
    t.field("combineBrakeInputs", &BikeInput::combineBrakeInputs)
        .field("hzInput", &BikeInput::hzInput)
        .field("vInput", &BikeInput::vInput)
        .field("leanInput", &BikeInput::leanInput)
        .field("wheelieInput", &BikeInput::wheelieInput)
        .field("frontBreakInput", &BikeInput::frontBreakInput);
}

} // namespace citydrive
