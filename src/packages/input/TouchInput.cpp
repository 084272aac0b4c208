/*
 * Keeps the cursor lock flag and the count of open covers as process-wide values, created on first
 * use.
 */
#include "packages/input/TouchInput.h"

#include "engine/ProcessValue.h"

namespace citydrive {
namespace {
ProcessValue<bool>& locked() {
    static ProcessValue<bool> v{false};
    return v;
}
ProcessValue<int>& covers() {
    static ProcessValue<int> n{0};
    return n;
}
} // namespace

void TouchInput::setCursorLocked(bool l) { locked() = l; }
bool TouchInput::cursorLocked() { return locked(); }

void TouchInput::cover() { ++covers().ref(); }
void TouchInput::uncover() {
    // A count below 0 would swallow the next cover.
    if (covers() > 0) --covers().ref();
}
bool TouchInput::covered() { return covers() > 0; }

} // namespace citydrive
