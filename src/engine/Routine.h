#pragma once
// Routines: timed sequences written as C++20 coroutines and owned by a component.
//
//   Routine Countdown::run() {
//       co_await waitSeconds(3);   // game time
//       co_await nextFrame();
//   }
//   startRoutine(run());           // runs up to its first wait at once
//
// The engine resumes waiting routines once per frame, after the frame steps, and never in
// the frame they were suspended in.
#include <coroutine>
#include <exception>
#include <memory>

namespace citydrive {

class Component;

struct RoutineFrame {
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    double wakeTime = 0;        // game time to wake at (when waiting on time)
    long suspendedFrame = -1;   // frame in which it last suspended
    bool waitsForTime = false;
    bool running = false;
    bool finished = false;
    bool cancelled = false;
    std::shared_ptr<RoutineFrame*> self = std::make_shared<RoutineFrame*>(this);
};

class Routine {
public:
    struct promise_type : RoutineFrame {
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept {
            finished = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = o.handle_;
            o.handle_ = nullptr;
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    std::coroutine_handle<promise_type> release() {
        auto h = handle_;
        handle_ = nullptr;
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

// Refers to a started routine; empty once it has finished or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(const std::shared_ptr<RoutineFrame*>& s) : self_(s) {}
    bool running() const {
        auto s = self_.lock();
        return s && *s && !(*s)->finished && !(*s)->cancelled;
    }
    RoutineFrame* frame() const {
        auto s = self_.lock();
        return s ? *s : nullptr;
    }

private:
    std::weak_ptr<RoutineFrame*> self_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds waitSeconds(double seconds) { return WaitSeconds{seconds}; }
inline NextFrame nextFrame() { return NextFrame{}; }

} // namespace citydrive
