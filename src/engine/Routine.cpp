#include "engine/Routine.h"

#include <exception>

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace citydrive {

void Routine::promise_type::unhandled_exception() {
    std::string where = owner ? owner->typeName() + " on " + owner->gameObject().path() : std::string("?");
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::error("Exception in a routine of " + where + ": " + e.what());
    } catch (...) {
        Log::error("Exception in a routine of " + where);
    }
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
    p.waitsForTime = false;
    p.suspendedFrame = Time::frameCount();
}

} // namespace citydrive
