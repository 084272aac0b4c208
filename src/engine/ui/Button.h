#pragma once
// A button: actions set in the scene plus listeners added in code, run on a click (mouse or
// touch released inside it, or a scripted click). Colours for its states tint its Image.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Math.h"

namespace citydrive {

enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

class Button : public Component {
public:
    CITYDRIVE_COMPONENT(Button);
    EventList onClick;
    bool interactable = true;
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.92f, 0.92f, 0.92f, 1};
    Color pressedColor{0.75f, 0.75f, 0.75f, 1};
    Color disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    // Runs the click (only when interactable and live). Returns whether it ran.
    bool click();
    ButtonState state() const { return interactable ? state_ : ButtonState::Disabled; }
    void setState(ButtonState s) { state_ = s; }
    Color currentColor() const;

    static void describe(TypeBuilder<Button>& t);

private:
    ButtonState state_ = ButtonState::Normal;
};

} // namespace citydrive
