#pragma once
// The one guard around everything the engine hands to a component: its steps, contact steps,
// routines, delayed invocations, event lists and button clicks, animation events, root motion
// and the interface step. What the component throws is logged with what was being delivered
// and where:
//   Exception in ManiMenuManager.LevelChange on /Menu: <what it threw>
//   Exception in an event listener: <what it threw>          (code with no component)
// and the frame goes on: nothing a component throws escapes into the engine.
#include <exception>
#include <string_view>

namespace citydrive {

class Component;

namespace guard_detail {
void report(const Component* c, std::string_view what, const std::exception_ptr& thrown) noexcept;
}

// Runs `fn`; false when it threw (logged).
template <class Fn>
bool guarded(const Component* c, std::string_view what, Fn&& fn) noexcept {
    try {
        fn();
        return true;
    } catch (...) {
        guard_detail::report(c, what, std::current_exception());
        return false;
    }
}

} // namespace citydrive
