#pragma once
// Turns pointer events (the mouse and each finger) into interface button behaviour: the
// button under the mouse is highlighted, a pressed button shows pressed, and a release over
// the same button it was pressed on clicks it (Button::click). A press that lands on a
// debug (immediate-mode) element goes to it instead of the canvas below. Screen points are
// pixels from the bottom-left.
#include <map>

#include "engine/Math.h"
#include "engine/Object.h"

namespace citydrive {

class Button;
enum class ButtonState;

class UiPointer {
public:
    static constexpr int kMouse = -1;

    void moved(int pointer, const Vec2& position, const Vec2& screen);
    void pressed(int pointer, const Vec2& position, const Vec2& screen);
    // Returns the button that was clicked, if any.
    Button* released(int pointer, const Vec2& position, const Vec2& screen);
    // Forgets a pointer without clicking (a finger that left the screen, focus lost).
    void cancel(int pointer);
    void cancelAll();

private:
    void setState(Button* b, ButtonState state);
    void refreshStates();

    struct Held {
        Ref<Button> button;
        bool toGui = false;
    };
    std::map<int, Held> held_;
    Ref<Button> hovered_;
    std::map<Button*, Ref<Button>> styled_; // buttons whose state we changed
};

} // namespace citydrive
