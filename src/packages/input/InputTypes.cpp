/*
 * Adds the on-screen control and the steering wheel to the type registry, and nothing else.
 */
#include "packages/input/InputTypes.h"

#include "engine/TypeBuilder.h"
#include "packages/input/OnScreenControl.h"
#include "packages/input/OnScreenSteeringWheel.h"

namespace citydrive {
void registerInputTypes() {
    TypeRegistry::add<OnScreenControl>();
    TypeRegistry::add<OnScreenSteeringWheel>();
}
} // namespace citydrive
