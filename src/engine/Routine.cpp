/*
 * Fills in the parts of a routine that need the clock or the guard: each wait records in the
 * promise when the routine may go on, for the scheduler to read.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/Component.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace citydrive {

void Routine::promise_type::unhandled_exception() {
    // What the routine's body threw: reported by the guard, and the routine ends.
    guard_detail::report(owner, owner ? "routine" : "a routine", std::current_exception());
    finished = true;
}

void WaitSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    p.waitsForTime = true;
    p.wakeTime = Time::time() + seconds;
    p.suspendedFrame = Time::frameCount();
}

void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept {
    auto& p = h.promise();
    // An earlier waitSeconds on the same promise may have left this true.
    p.waitsForTime = false;
    p.suspendedFrame = Time::frameCount();
}

} // namespace citydrive
