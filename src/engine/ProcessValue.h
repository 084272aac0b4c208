#pragma once
// Process-wide values of the game (flags shared between scenes, single instances). Each is a
// static member of the class that owns it; all of them go back to their initial values with
// one call to ProcessValues::resetAll(), so that every test starts from a fresh process state.
#include <functional>
#include <utility>
#include <vector>

namespace citydrive {

class ProcessValues {
public:
    static void resetAll() {
        for (auto& r : resetters()) r();
    }
    static void add(std::function<void()> reset) { resetters().push_back(std::move(reset)); }

private:
    static std::vector<std::function<void()>>& resetters() {
        static std::vector<std::function<void()>> r;
        return r;
    }
};

template <class T>
class ProcessValue {
public:
    explicit ProcessValue(T initial = T{}) : value_(initial), initial_(initial) {
        ProcessValues::add([this] { value_ = initial_; });
    }
    ProcessValue(const ProcessValue&) = delete;
    ProcessValue& operator=(const T& v) {
        value_ = v;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    T& ref() { return value_; }
    T* operator->() { return &value_; }

private:
    T value_;
    T initial_;
};

} // namespace citydrive
