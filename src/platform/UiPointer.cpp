/*
 * Keeps what each pointer pressed in held_ and what the mouse is over in hovered_, and derives the
 * look of the buttons from both. Each event updates these and then calls refreshStates, which
 * rebuilds the button states from scratch. A press is bound to either the debug interface or the
 * canvas, and its release goes to the same side.
 */
#include "platform/UiPointer.h"

#include "engine/ui/Button.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiLayout.h"

namespace citydrive {

void UiPointer::moved(int pointer, const Vec2& p, const Vec2& screen) {
    if (pointer == kMouse) {
        Gui::pointerMoved(p);
        hovered_ = Gui::covers(p) ? nullptr : UiLayout::hitTest(p, screen);
    }
    refreshStates();
}

void UiPointer::pressed(int pointer, const Vec2& p, const Vec2& screen) {
    Held h;
    if (Gui::covers(p)) {
        h.toGui = true;
        Gui::pointerDown(p);
    } else {
        h.button = UiLayout::hitTest(p, screen);
    }
    // Stored even when nothing was hit, so sliding onto a button and releasing there does not
    // click it.
    held_[pointer] = h;
    if (pointer == kMouse) hovered_ = h.button;
    refreshStates();
}

Button* UiPointer::released(int pointer, const Vec2& p, const Vec2& screen) {
    auto it = held_.find(pointer);
    // A cancelled or unknown pointer ends here without a click.
    if (it == held_.end()) return nullptr;
    const Held h = it->second;
    held_.erase(it);
    Button* clicked = nullptr;
    if (h.toGui) {
        // Decided by where the press began, even if the pointer has since left the debug element.
        Gui::pointerUp(p);
    } else if (Button* b = h.button.get(); b && UiLayout::hitTest(p, screen) == b && b->click()) {
        clicked = b;
    }
    hovered_ = pointer == kMouse && !Gui::covers(p) ? UiLayout::hitTest(p, screen) : hovered_.get();
    refreshStates();
    return clicked;
}

void UiPointer::cancel(int pointer) {
    held_.erase(pointer);
    refreshStates();
}

void UiPointer::cancelAll() {
    held_.clear();
    hovered_ = nullptr;
    refreshStates();
}

void UiPointer::setState(Button* b, ButtonState state) {
    b->setState(state);
    styled_[b] = b;
}

void UiPointer::refreshStates() {
    // Back to normal first (skipping buttons destroyed meanwhile), then hover, then pressed.
    for (auto it = styled_.begin(); it != styled_.end();) {
        if (Button* b = it->second.get()) b->setState(ButtonState::Normal);
        it = styled_.erase(it);
    }
    if (Button* h = hovered_.get()) setState(h, ButtonState::Highlighted);
    // Runs after the hover step, so pressed wins. A button held by two fingers stays pressed until
    // both let go.
    for (auto& [id, held] : held_)
        if (Button* b = held.button.get()) setState(b, ButtonState::Pressed);
}

} // namespace citydrive
