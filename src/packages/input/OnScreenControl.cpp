/*
 * Turns a pointer resting on an interface rectangle into held keys, buttons and axes. Each enabled
 * control checks the pointer every frame and acts only when its held state changes. It then works
 * out the shared result from the list of all enabled controls, so controls naming the same key,
 * button or axis act together.
 */
#include "packages/input/OnScreenControl.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/TypeBuilder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace citydrive {
namespace {
// The enabled controls (emptied with the rest of the process state between tests).
std::vector<OnScreenControl*>& live() {
    static ProcessValue<std::vector<OnScreenControl*>> l;
    return l.ref();
}

template <class Same>
bool anyHeld(const Same& same) {
    const auto& l = live();
    return std::any_of(l.begin(), l.end(), [&](const OnScreenControl* c) { return c->held() && same(*c); });
}
} // namespace

void OnScreenControl::awake() {
    if (key.empty()) return;
    // Resolved once: a later change to the name has no effect. With an unknown name the axis and
    // button still work.
    keyCode_ = keyFromName(key);
    if (!keyCode_) Log::error("OnScreenControl at " + gameObject().path() + ": no key named \"" + key + "\"; it holds no key");
}

void OnScreenControl::onEnable() {
    // Listed once at most; a duplicate would add its axisValue twice.
    if (std::find(live().begin(), live().end(), this) == live().end()) live().push_back(this);
}

void OnScreenControl::onDisable() {
    setHeld(false);
    std::erase(live(), this);
}

// No grab is needed: a pointer that slides onto the control from outside presses it too.
void OnScreenControl::update() { setHeld(pointerOn()); }

bool OnScreenControl::anyShown() { return !live().empty(); }

bool OnScreenControl::pointerOn() const {
    // Nothing presses the screen (most frames on the desktop): no rectangle to work out.
    if (!Input::getKey(KeyCode::Mouse0) && Input::touches().empty()) return false;
    const auto* rt = gameObject().getComponent<RectTransform>();
    if (!rt) return false;
    const Rect r = UiLayout::screenRect(*rt, Canvas::screenSize());
    if (Input::getKey(KeyCode::Mouse0) && r.contains(Input::mousePosition())) return true;
    for (const Touch& t : Input::touches())
        if (t.phase != TouchPhase::Ended && r.contains(t.position)) return true;
    return false;
}

void OnScreenControl::setHeld(bool h) {
    if (h == held_) return;
    // Set before the list is read, so this control is counted in its new state.
    held_ = h;
    // What this control lets go of stays held while another control holds it too.
    if (keyCode_) {
        const KeyCode k = *keyCode_;
        Input::holdKey(k, anyHeld([k](const OnScreenControl& c) { return c.keyCode_ == k; }));
    }
    if (!button.empty()) {
        const std::string& b = button;
        Input::setButton(b, anyHeld([&b](const OnScreenControl& c) { return c.button == b; }));
    }
    if (!axis.empty()) {
        float sum = 0;
        bool any = false;
        for (const OnScreenControl* c : live())
            if (c->held_ && c->axis == axis) {
                sum += c->axisValue;
                any = true;
            }
        // Two held controls of 1 give 1 after the clamp. With 1 and -1 the axis is held at 0, not
        // cleared, because something still holds it.
        if (any) Input::setAxisOverride(axis, std::clamp(sum, -1.0f, 1.0f));
        else Input::clearAxisOverride(axis);
    }
}

void OnScreenControl::describe(TypeBuilder<OnScreenControl>& t) {
    t.field("axis", &OnScreenControl::axis)
        .field("axisValue", &OnScreenControl::axisValue)
        .field("key", &OnScreenControl::key)
        .field("button", &OnScreenControl::button);
}

} // namespace citydrive
