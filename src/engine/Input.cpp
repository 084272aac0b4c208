#include "engine/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "engine/Time.h"
#include "engine/settings/Settings.h"

namespace citydrive {
namespace {
constexpr int kKeys = static_cast<int>(KeyCode::Count);

// Every binding below is a setting (settings.json), declared here once with its default, so a
// player can rebind a key. Bindings name the keys of the devices (keyboard, mouse, gamepad
// buttons as the platform reports them, and scripts' key presses); the keys held by on-screen
// controls count too.

// Named buttons and the keys that hold them down.
struct ButtonBinding {
    const char* name;
    Setting<KeyList> keys;
};
ButtonBinding kButtons[] = {
    {"Jump",
     {"input.button.Jump",
      {KeyCode::Space, KeyCode::JoystickButton0},
      "Keys that hold the button \"Jump\" and its axis (a jump on foot, the car's handbrake)"}},
    {"Fire1",
     {"input.button.Fire1",
      {KeyCode::LeftControl, KeyCode::Mouse0},
      "Keys that hold the button \"Fire1\" and its axis"}},
    {"Fire2",
     {"input.button.Fire2",
      {KeyCode::LeftAlt, KeyCode::Mouse1},
      "Keys that hold the button \"Fire2\" and its axis (the car's throttle when it reads separate pedals)"}},
    {"Fire3",
     {"input.button.Fire3",
      {KeyCode::LeftShift, KeyCode::Mouse2},
      "Keys that hold the button \"Fire3\" and its axis (the car's brake when it reads separate pedals)"}},
    {"Submit", {"input.button.Submit", {KeyCode::Return}, "Keys that hold the button \"Submit\""}},
    {"Cancel", {"input.button.Cancel", {KeyCode::Escape}, "Keys that hold the button \"Cancel\""}},
};

const ButtonBinding* buttonBinding(std::string_view name) {
    for (const ButtonBinding& b : kButtons)
        if (name == b.name) return &b;
    return nullptr;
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

// The named axes that keys move. A gamepad stick or trigger and the on-screen controls hold
// the same axes at their own analogue values (overrides), with no ramp.
struct KeyAxis {
    const char* name;
    Setting<KeyList> negative, positive;
};
KeyAxis kKeyAxes[] = {
    {"Horizontal",
     {"input.axis.Horizontal.negative",
      {KeyCode::LeftArrow, KeyCode::A},
      "Keys that steer left (the axis \"Horizontal\" to -1)"},
     {"input.axis.Horizontal.positive",
      {KeyCode::RightArrow, KeyCode::D},
      "Keys that steer right (\"Horizontal\" to +1)"}},
    {"Vertical",
     {"input.axis.Vertical.negative",
      {KeyCode::DownArrow, KeyCode::S},
      "Keys that brake and reverse, or walk back (the axis \"Vertical\" to -1)"},
     {"input.axis.Vertical.positive",
      {KeyCode::UpArrow, KeyCode::W},
      "Keys that accelerate, or walk forwards (\"Vertical\" to +1)"}},
};
// A button read as an axis is 1 while its keys hold it.
constexpr const char* kButtonAxes[] = {"Jump", "Fire1", "Fire2", "Fire3"};

struct AxisDef {
    const KeyList* negative; // null: none
    const KeyList* positive;
    Ramp ramp;
};
template <class Visit> void forEachAxis(Visit&& visit) {
    for (const KeyAxis& a : kKeyAxes) visit(a.name, AxisDef{&a.negative.get(), &a.positive.get(), kStickRamp});
    for (const char* name : kButtonAxes) visit(name, AxisDef{nullptr, &buttonBinding(name)->keys.get(), kButtonRamp});
}
std::optional<AxisDef> axisDef(std::string_view name) {
    std::optional<AxisDef> found;
    forEachAxis([&](const char* n, const AxisDef& d) {
        if (!found && name == n) found = d;
    });
    return found;
}

// The key codes the game reads: each is pressed by the keys its setting lists, by default
// the key itself ("input.key.P": ["P"]), so that "input.key.P": ["Escape"] pauses on Escape.
std::vector<std::unique_ptr<Setting<KeyList>>> makeKeyBindings() {
    std::vector<std::unique_ptr<Setting<KeyList>>> out(static_cast<std::size_t>(KeyCode::Count));
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const std::string name(keyName(static_cast<KeyCode>(k)));
        out[static_cast<std::size_t>(k)] = std::make_unique<Setting<KeyList>>(
            "input.key." + name, KeyList{static_cast<KeyCode>(k)}, "Keys the game reads as its key " + name);
    }
    return out;
}
const std::vector<std::unique_ptr<Setting<KeyList>>> kKeyBindings = makeKeyBindings();

struct ButtonState {
    bool now = false, before = false, pulse = false;
};

struct InputState {
    std::array<bool, kKeys> now{}, before{};         // keys down on the devices
    std::array<bool, kKeys> heldNow{}, heldBefore{}; // keys held by on-screen controls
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
std::size_t at(KeyCode k) { return static_cast<std::size_t>(k); }
// A key of a binding: down on a device or held by an on-screen control.
bool down(KeyCode k, bool before) {
    const InputState& s = in();
    return before ? s.before[at(k)] || s.heldBefore[at(k)] : s.now[at(k)] || s.heldNow[at(k)];
}
bool anyDown(const KeyList& keys, bool before = false) {
    return std::any_of(keys.begin(), keys.end(), [before](KeyCode k) { return down(k, before); });
}

// The key code the game reads: an on-screen control holding it, or any device key bound to it.
bool gameKey(KeyCode k, bool before) {
    if (k <= KeyCode::None || k >= KeyCode::Count) return false;
    const InputState& s = in();
    if (before ? s.heldBefore[at(k)] : s.heldNow[at(k)]) return true;
    const KeyList& bound = kKeyBindings[at(k)]->get();
    const auto& keys = before ? s.before : s.now;
    return std::any_of(bound.begin(), bound.end(), [&](KeyCode b) { return keys[at(b)]; });
}

float rawFromKeys(const AxisDef& d) {
    return (anyDown(*d.positive) ? 1.0f : 0.0f) - (d.negative && anyDown(*d.negative) ? 1.0f : 0.0f);
}

bool buttonFromKeys(std::string_view name, bool before) {
    const ButtonBinding* b = buttonBinding(name);
    return b && anyDown(b->keys.get(), before);
}
} // namespace

bool Input::getKey(KeyCode k) { return gameKey(k, false); }
bool Input::getKeyDown(KeyCode k) { return gameKey(k, false) && !gameKey(k, true); }
bool Input::getKeyUp(KeyCode k) { return !gameKey(k, false) && gameKey(k, true); }

float Input::getAxisRaw(std::string_view name) {
    if (auto it = in().axisOverride.find(name); it != in().axisOverride.end()) return it->second;
    if (const auto d = axisDef(name)) return rawFromKeys(*d);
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

void Input::setKey(KeyCode k, bool isDown) {
    if (k > KeyCode::None && k < KeyCode::Count) in().now[at(k)] = isDown;
}
void Input::holdKey(KeyCode k, bool held) {
    if (k > KeyCode::None && k < KeyCode::Count) in().heldNow[at(k)] = held;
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
    // Each key axis takes one step of its ramp (see kKeyAxes and kButtonAxes).
    const float dt = Time::unscaledDeltaTime();
    forEachAxis([dt](const char* name, const AxisDef& def) {
        const float target = rawFromKeys(def);
        float& v = in().smoothed[name];
        if (target == 0) {
            v = math::moveTowards(v, 0, def.ramp.gravity * dt);
            return;
        }
        if (def.ramp.snap && v != 0 && (target > 0) != (v > 0)) v = 0;
        v = math::moveTowards(v, target, def.ramp.sensitivity * dt);
    });
}

void Input::endFrame() {
    auto& s = in();
    s.before = s.now;
    s.heldBefore = s.heldNow;
    for (auto& [name, b] : s.virtualButtons) {
        b.before = b.now;
        if (b.pulse) {
            b.now = false;
            b.pulse = false;
        }
    }
}

void Input::reset() { in() = InputState{}; }

void Input::declareSettings() {
    for (ButtonBinding& b : kButtons) Settings::declare(b.keys);
    for (KeyAxis& a : kKeyAxes) {
        Settings::declare(a.negative);
        Settings::declare(a.positive);
    }
    for (const auto& k : kKeyBindings)
        if (k) Settings::declare(*k);
}

} // namespace citydrive
