#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "engine/Time.h"

namespace citydrive {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Named buttons and the keys that hold them down.
const std::map<std::string, std::vector<KeyCode>, std::less<>>& buttonDefs() {
    static const std::map<std::string, std::vector<KeyCode>, std::less<>> d = {
        {"Jump", {KeyCode::Space, KeyCode::JoystickButton0}},
        {"Fire1", {KeyCode::LeftControl, KeyCode::Mouse0}},
        {"Fire2", {KeyCode::LeftAlt, KeyCode::Mouse1}},
        {"Fire3", {KeyCode::LeftShift, KeyCode::Mouse2}},
        {"Submit", {KeyCode::Return}},
        {"Cancel", {KeyCode::Escape}},
    };
    return d;
}

// How a named axis follows its keys, in units a second of real (unscaled) time: it rises
// towards the value its keys ask for at `sensitivity`, falls back to 0 at `gravity` once they
// are let go, and with `snap` jumps to 0 first when the keys ask for the other way.
struct Ramp {
    float sensitivity;
    float gravity;
    bool snap;
};
// Steering and throttle: full lock or full throttle a third of a second after the key goes
// down, straight or off a third of a second after it comes up, and a reversal starts from
// the centre at once, so that tapping a key steers a little and holding it steers fully.
constexpr Ramp kStickRamp{3, 3, true};
// Axes that are buttons (the handbrake "Jump", "Fire1" to "Fire3"): on and off within one
// frame, like the lever or pedal they stand for.
constexpr Ramp kButtonRamp{1000, 1000, false};

struct AxisDef {
    std::vector<KeyCode> negative, positive;
    Ramp ramp;
};
// The named axes that keys move. A gamepad stick or trigger and the on-screen controls hold
// the same axes at their own analogue values (overrides), with no ramp.
const std::map<std::string, AxisDef, std::less<>>& axisDefs() {
    static const std::map<std::string, AxisDef, std::less<>> d = [] {
        std::map<std::string, AxisDef, std::less<>> m = {
            {"Horizontal", {{KeyCode::LeftArrow, KeyCode::A}, {KeyCode::RightArrow, KeyCode::D}, kStickRamp}},
            {"Vertical", {{KeyCode::DownArrow, KeyCode::S}, {KeyCode::UpArrow, KeyCode::W}, kStickRamp}},
        };
        // A button read as an axis is 1 while its keys hold it.
        for (const char* name : {"Jump", "Fire1", "Fire2", "Fire3"})
            m.emplace(name, AxisDef{{}, buttonDefs().at(name), kButtonRamp});
        return m;
    }();
    return d;
}

struct ButtonState {
    bool now = false, before = false, pulse = false;
};

struct InputState {
    std::array<bool, kKeys> now{}, before{};
    Vec2 mouse{0, 0};
    std::vector<Touch> touches;
    std::map<std::string, float, std::less<>> axisOverride;
    std::map<std::string, float, std::less<>> smoothed;
    std::map<std::string, ButtonState, std::less<>> virtualButtons;
};
InputState& in() {
    static InputState s;
    return s;
}
bool key(KeyCode k) { return in().now[static_cast<int>(k)]; }
bool keyBefore(KeyCode k) { return in().before[static_cast<int>(k)]; }

bool anyKey(const std::vector<KeyCode>& keys) { return std::any_of(keys.begin(), keys.end(), key); }

float rawFromKeys(const AxisDef& d) { return (anyKey(d.positive) ? 1.0f : 0.0f) - (anyKey(d.negative) ? 1.0f : 0.0f); }

bool buttonFromKeys(std::string_view name, bool before) {
    auto it = buttonDefs().find(name);
    if (it == buttonDefs().end()) return false;
    return std::any_of(it->second.begin(), it->second.end(), [&](KeyCode k) { return before ? keyBefore(k) : key(k); });
}
} // namespace

bool Input::getKey(KeyCode k) { return key(k); }
bool Input::getKeyDown(KeyCode k) { return key(k) && !keyBefore(k); }
bool Input::getKeyUp(KeyCode k) { return !key(k) && keyBefore(k); }

float Input::getAxisRaw(std::string_view name) {
    if (auto it = in().axisOverride.find(name); it != in().axisOverride.end()) return it->second;
    if (auto it = axisDefs().find(name); it != axisDefs().end()) return rawFromKeys(it->second);
    return 0;
}

float Input::getAxis(std::string_view name) {
    if (auto it = in().axisOverride.find(name); it != in().axisOverride.end()) return it->second;
    auto it = in().smoothed.find(name);
    return it == in().smoothed.end() ? 0.0f : it->second;
}

bool Input::getButton(std::string_view name) {
    if (auto it = in().virtualButtons.find(name); it != in().virtualButtons.end() && it->second.now) return true;
    return buttonFromKeys(name, false);
}

bool Input::getButtonDown(std::string_view name) {
    if (auto it = in().virtualButtons.find(name); it != in().virtualButtons.end() && it->second.now && !it->second.before)
        return true;
    return buttonFromKeys(name, false) && !buttonFromKeys(name, true);
}

bool Input::getButtonUp(std::string_view name) {
    if (auto it = in().virtualButtons.find(name); it != in().virtualButtons.end() && !it->second.now && it->second.before)
        return true;
    return !buttonFromKeys(name, false) && buttonFromKeys(name, true);
}

Vec2 Input::mousePosition() { return in().mouse; }
const std::vector<Touch>& Input::touches() { return in().touches; }

void Input::setKey(KeyCode k, bool down) {
    if (k > KeyCode::None && k < KeyCode::Count) in().now[static_cast<int>(k)] = down;
}
void Input::setMousePosition(const Vec2& p) { in().mouse = p; }
void Input::setTouches(std::vector<Touch> t) { in().touches = std::move(t); }
void Input::setAxisOverride(const std::string& name, float value) { in().axisOverride[name] = std::clamp(value, -1.0f, 1.0f); }
void Input::clearAxisOverride(const std::string& name) { in().axisOverride.erase(name); }

void Input::pressButton(const std::string& name) {
    auto& b = in().virtualButtons[name];
    b.now = true;
    b.pulse = true;
}

void Input::setButton(const std::string& name, bool down) {
    auto& b = in().virtualButtons[name];
    b.now = down;
    b.pulse = false;
}

void Input::beginFrame() {
    // Each key axis takes one step of its ramp (see axisDefs).
    const float dt = Time::unscaledDeltaTime();
    for (const auto& [name, def] : axisDefs()) {
        const float target = rawFromKeys(def);
        float& v = in().smoothed[name];
        if (target == 0) {
            v = math::moveTowards(v, 0, def.ramp.gravity * dt);
            continue;
        }
        if (def.ramp.snap && v != 0 && (target > 0) != (v > 0)) v = 0;
        v = math::moveTowards(v, target, def.ramp.sensitivity * dt);
    }
}

void Input::endFrame() {
    auto& s = in();
    s.before = s.now;
    for (auto& [name, b] : s.virtualButtons) {
        b.before = b.now;
        if (b.pulse) {
            b.now = false;
            b.pulse = false;
        }
    }
}

void Input::reset() { in() = InputState{}; }

} // namespace citydrive
