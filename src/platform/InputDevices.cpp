/*
 * Turns SDL events into the state the engine's Input holds. handle() sorts each event by device:
 * keys and buttons from keyboard, mouse and pad meet in held_, where setKey joins them; pad axes
 * become named overrides through setAxis; fingers wait in fingers_ until beginFrame passes them
 * on. Mouse and finger presses also go to pointer_. The order within a frame matters: events
 * first, then beginFrame, the game's own work, and endFrame, which drops the fingers that have
 * been reported as ended. Pad events also set lastPad_, which picks the pad that rumbles.
 */
#include "platform/InputDevices.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/Log.h"
#include "platform/GamepadBindings.h"

namespace citydrive {
namespace {
// Both dead zones cut without rescaling what is left: a stick at 0.19 reads 0, one at 0.25 reads
// 0.25, so the value jumps at the edge.
constexpr float kStickDeadZone = 0.2f;
constexpr float kTriggerDeadZone = 0.05f;

// Which binding each of SDL's standard pad buttons is.
constexpr struct {
    SDL_GameControllerButton button;
    GamepadBindings::Button binding;
} kPadButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, GamepadBindings::A},
    {SDL_CONTROLLER_BUTTON_B, GamepadBindings::B},
    {SDL_CONTROLLER_BUTTON_X, GamepadBindings::X},
    {SDL_CONTROLLER_BUTTON_Y, GamepadBindings::Y},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, GamepadBindings::LeftShoulder},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, GamepadBindings::RightShoulder},
    {SDL_CONTROLLER_BUTTON_BACK, GamepadBindings::Back},
    {SDL_CONTROLLER_BUTTON_START, GamepadBindings::Start},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, GamepadBindings::LeftStick},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, GamepadBindings::RightStick},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, GamepadBindings::DPadUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, GamepadBindings::DPadDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, GamepadBindings::DPadLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, GamepadBindings::DPadRight},
};

// A Sint16 reaches -32768, which divided by 32767 falls just below -1; the clamp brings it back
// into range.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }
} // namespace

// Letters, digits and F1 to F12 are mapped by offset, so KeyCode must list each of these runs
// without gaps and in SDL's order: SDLK_c is SDLK_a + 2 and gives KeyCode::A + 2. A key outside
// the runs needs a case of its own, or it ends as None, which setKey drops.
KeyCode keyFromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Return;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Escape; // a phone's back button
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_DELETE: return KeyCode::Delete;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    case SDLK_LALT: return KeyCode::LeftAlt;
    case SDLK_RALT: return KeyCode::RightAlt;
    default: return KeyCode::None;
    }
}

InputDevices::InputDevices() {
    // SDL can make mouse events out of touches and touches out of the mouse. Both are turned off,
    // since handle() deals with each device itself and one tap would otherwise count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // Failure is only logged: keyboard, mouse and touch work without the pad subsystem.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC) != 0)
        Log::warning(std::string("input: no gamepad support (") + SDL_GetError() + ")");
    // SDL reads SDL_GAMECONTROLLERCONFIG itself; the file variant is read here so that it
    // works whatever SDL version is installed.
    if (const char* file = std::getenv("SDL_GAMECONTROLLERCONFIG_FILE"); file && *file)
        if (SDL_GameControllerAddMappingsFromFile(file) < 0)
            Log::warning(std::string("input: cannot read gamepad mappings from ") + file + " (" + SDL_GetError() + ")");
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events too.
}

InputDevices::~InputDevices() {
    // The pads are closed while their subsystem still runs; their handles mean nothing after it
    // quits.
    for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_HAPTIC);
}

// Sizes are kept at 1 or more because windowToPixels divides by the window's size, and a size of 0
// would make every position infinite or undefined.
void InputDevices::setSizes(int dw, int dh, int ww, int wh) {
    drawW_ = std::max(1, dw);
    drawH_ = std::max(1, dh);
    winW_ = std::max(1, ww);
    winH_ = std::max(1, wh);
}

Vec2 InputDevices::windowToPixels(float x, float y) const {
    // Window coordinates run top-down in window units; the game's pixels bottom-up in
    // drawable pixels.
    const float sx = static_cast<float>(drawW_) / static_cast<float>(winW_);
    // With a 1280x720 window on a 2560x1440 drawable both scales are 2, so the window's point
    // (100, 50) becomes (200, 1440 - 100) = (200, 1340).
    const float sy = static_cast<float>(drawH_) / static_cast<float>(winH_);
    return Vec2(x * sx, static_cast<float>(drawH_) - y * sy);
}

void InputDevices::setKey(KeyCode key, Source source, bool down) {
    if (key == KeyCode::None) return;
    // One bit per source, so a key goes up only when its last source lets go: Space held by
    // keyboard and pad is 1 | 4 = 5, and releasing it on the keyboard leaves 4, still down.
    unsigned& h = held_[static_cast<std::size_t>(key)];
    h = down ? (h | source) : (h & ~static_cast<unsigned>(source));
    Input::setKey(key, h != 0);
}

// axisHeld_ remembers the name under which the slot last set an override, because the binding may
// have changed by the time the stick returns to the centre. Clearing by the present name would
// then leave the old axis pushed.
void InputDevices::setAxis(PadAxis slot, const std::string& name, float value) {
    std::string& held = axisHeld_[slot];
    // A rebinding since the axis was pushed: the old axis is let go.
    if (!held.empty() && (held != name || value == 0)) {
        Input::clearAxisOverride(held);
        held.clear();
    }
    // An empty name (an axis bound to nothing) sets no override and leaves the slot holding none.
    if (value != 0 && !name.empty()) {
        Input::setAxisOverride(name, value);
        held = name;
    }
}

void InputDevices::releasePadAxes() {
    stickY_ = throttle_ = brake_ = 0;
    // A value of 0 makes setAxis clear whatever name the slot holds, so the present bindings
    // aren't needed here.
    for (int slot = 0; slot < kPadAxes; ++slot) setAxis(static_cast<PadAxis>(slot), "", 0);
}

void InputDevices::setPadButton(int button, bool down) {
    // The number comes from the event and is used as an index, so it is checked first.
    if (button < 0 || button >= SDL_CONTROLLER_BUTTON_MAX) return;
    padButtons_[static_cast<std::size_t>(button)] = down;
    // The keys held by the pad are those of every button down, as the bindings are now (two
    // buttons bound to one key: it stays down until both are up).
    std::array<bool, static_cast<int>(KeyCode::Count)> fromPad{};
    for (const auto& b : kPadButtons)
        if (padButtons_[static_cast<std::size_t>(b.button)])
            for (KeyCode k : GamepadBindings::keys(b.binding)) fromPad[static_cast<std::size_t>(k)] = true;
    // Only keys whose pad bit differs from the new picture are changed. As the bindings are read
    // afresh, a key held through a binding that has since changed is let go at the next pad button
    // event.
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        const bool held = (held_[static_cast<std::size_t>(k)] & Gamepad) != 0;
        if (held != fromPad[static_cast<std::size_t>(k)]) setKey(static_cast<KeyCode>(k), Gamepad, !held);
    }
}

bool InputDevices::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat says nothing new about a key that is already down, but it still counts as an
        // input event.
        if (e.key.repeat) return true;
        setKey(keyFromSdl(e.key.keysym.sym), Keyboard, e.type == SDL_KEYDOWN);
        return true;
    case SDL_MOUSEMOTION: {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
        const Vec2 p = windowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
        Input::setMousePosition(p);
        pointer_.moved(UiPointer::kMouse, p, screen());
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        const bool down = e.type == SDL_MOUSEBUTTONDOWN;
        const KeyCode key = e.button.button == SDL_BUTTON_LEFT    ? KeyCode::Mouse0
                            : e.button.button == SDL_BUTTON_RIGHT ? KeyCode::Mouse1
                            : e.button.button == SDL_BUTTON_MIDDLE ? KeyCode::Mouse2
                                                                   : KeyCode::None;
        // Other mouse buttons give None, which setKey ignores; they still update the mouse
        // position below.
        setKey(key, Mouse, down);
        const Vec2 p = windowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        Input::setMousePosition(p);
        if (e.button.button == SDL_BUTTON_LEFT) {
            if (down) pointer_.pressed(UiPointer::kMouse, p, screen());
            else pointer_.released(UiPointer::kMouse, p, screen());
        }
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window, top-down.
        const Vec2 p(e.tfinger.x * static_cast<float>(drawW_), (1 - e.tfinger.y) * static_cast<float>(drawH_));
        // SDL's finger ids are only the key for finding the entry; the game and pointer_ see the
        // small id given at the press.
        auto it = fingers_.find(e.tfinger.fingerId);
        if (e.type == SDL_FINGERDOWN) {
            // Ids run from 0 to 999 and then start again at 0, so they stay small however many
            // touches a session has.
            Finger f{nextFingerId_++ % 1000, Touch{}};
            f.touch.fingerId = f.id;
            f.touch.position = p;
            f.touch.phase = TouchPhase::Began;
            fingers_[e.tfinger.fingerId] = f;
            pointer_.pressed(f.id, p, screen());
        } else if (it != fingers_.end()) {
            // A finger that moves in the frame in which it landed stays Began, so that the game
            // doesn't miss the start of the touch; only its position changes.
            it->second.touch.position = p;
            if (e.type == SDL_FINGERUP) {
                it->second.touch.phase = TouchPhase::Ended;
                pointer_.released(it->second.id, p, screen());
            } else if (it->second.touch.phase != TouchPhase::Began) {
                it->second.touch.phase = TouchPhase::Moved;
            }
        }
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
            // On arrival `which` is a device index, but the later events of the pad carry its
            // instance id, so pads_ is keyed by the latter.
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            if (!pads_.count(id)) {
                pads_[id] = pad;
                Log::info(std::string("input: gamepad connected: ") + (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            } else {
                // The pad was open already. SDL counts opens, so this gives back the extra one and
                // leaves the stored handle valid.
                SDL_GameControllerClose(pad);
            }
            lastPad_ = id;
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = pads_.find(e.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            Log::info("input: gamepad disconnected");
            // Nothing stays held by a pad that is gone.
            padButtons_.fill(false);
            for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) setKey(static_cast<KeyCode>(k), Gamepad, false);
            releasePadAxes();
            // Rumble moves on to a pad that is still there; -1 matches no entry of pads_, so
            // available() becomes false.
            if (lastPad_ == e.cdevice.which) lastPad_ = pads_.empty() ? -1 : pads_.begin()->first;
        }
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        lastPad_ = e.cbutton.which;
        setPadButton(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    case SDL_CONTROLLERAXISMOTION: {
        lastPad_ = e.caxis.which;
        const float v = axisValue(e.caxis.value);
        switch (e.caxis.axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            setAxis(StickX, GamepadBindings::axis(GamepadBindings::LeftStickX), std::abs(v) < kStickDeadZone ? 0 : v);
            break;
        // Stick up is negative in SDL, positive for the game.
        case SDL_CONTROLLER_AXIS_LEFTY: stickY_ = std::abs(v) < kStickDeadZone ? 0 : -v; break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            // The triggers are remembered as well as sent, because "Vertical" is worked out after
            // the switch from both of them whichever one moved: right 0.8 and left 0.3 give 0.5
            // while the stick is centred.
            throttle_ = v < kTriggerDeadZone ? 0 : v;
            setAxis(RightTrigger, GamepadBindings::axis(GamepadBindings::RightTrigger), throttle_);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            brake_ = v < kTriggerDeadZone ? 0 : v;
            setAxis(LeftTrigger, GamepadBindings::axis(GamepadBindings::LeftTrigger), brake_);
            break;
        default: break;
        }
        // The car drives on the stick's axis ("Vertical"): the stick when it is pushed, else the
        // triggers (right forward, left back), as racing games map them.
        setAxis(StickY, GamepadBindings::axis(GamepadBindings::LeftStickY), stickY_ != 0 ? stickY_ : throttle_ - brake_);
        return true;
    }
    default: return false;
    }
}

void InputDevices::beginFrame() {
    std::vector<Touch> touches;
    for (const auto& [sdlId, f] : fingers_) touches.push_back(f.touch);
    // fingers_ is ordered by SDL's ids; sorting by our own gives the game the touches in the order
    // they landed, until the ids wrap.
    std::sort(touches.begin(), touches.end(), [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
    Input::setTouches(std::move(touches));
}

void InputDevices::endFrame() {
    for (auto it = fingers_.begin(); it != fingers_.end();) {
        // beginFrame has handed out the Ended phase by now, so the entry can go. erase returns the
        // next entry, hence no step forward on this path.
        if (it->second.touch.phase == TouchPhase::Ended) {
            it = fingers_.erase(it);
            continue;
        }
        it->second.touch.phase = TouchPhase::Stationary;
        ++it;
    }
}

void InputDevices::releaseAll() {
    for (int k = 1; k < static_cast<int>(KeyCode::Count); ++k) {
        // All source bits are wiped at once, whatever devices held the key; a release that arrives
        // later finds nothing to clear.
        held_[static_cast<std::size_t>(k)] = 0;
        Input::setKey(static_cast<KeyCode>(k), false);
    }
    padButtons_.fill(false);
    releasePadAxes();
    // The fingers are marked, not erased, so the next beginFrame still reports their end and
    // endFrame then removes them.
    for (auto& [id, f] : fingers_) f.touch.phase = TouchPhase::Ended;
    pointer_.cancelAll();
}

void InputDevices::vibrate(float low, float high, int ms) {
    auto it = pads_.find(lastPad_);
    if (it == pads_.end()) return;
    // SDL takes strengths from 0 to 65535: 0.5 becomes 32767, and the clamp keeps larger or
    // negative values from wrapping in 16 bits.
    auto strength = [](float v) { return static_cast<Uint16>(std::clamp(v, 0.0f, 1.0f) * 65535.0f); };
    SDL_GameControllerRumble(it->second, strength(low), strength(high), static_cast<Uint32>(std::max(0, ms)));
}

void InputDevices::stop() {
    // A new rumble replaces the one that is running, so zero strength ends it at once.
    if (auto it = pads_.find(lastPad_); it != pads_.end()) SDL_GameControllerRumble(it->second, 0, 0, 0);
}

bool InputDevices::available() const { return pads_.count(lastPad_) > 0; }

} // namespace citydrive
