/*
 * Stores the requested cursor lock as a process-wide flag, initially false; setting it does
 * nothing else here.
 */
#include "packages/input/TouchInput.h"

#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
ProcessValue<bool>& locked() {
    static ProcessValue<bool> v{false};
    return v;
}
} // namespace

void TouchInput::setCursorLocked(bool l) { locked() = l; }
bool TouchInput::cursorLocked() { return locked(); }

} // namespace citydrive
