#pragma once
// An on-screen control of the touch-input package: an interface element (it needs a
// RectTransform) that, while a finger or the left mouse button is held on it, holds a named
// axis at `axisValue`, a key code (`key`, by name: "Space", "LeftArrow"...) and a named button.
// Controls that share an axis add up (a left and a right pedal both held cancel out). Letting
// go, sliding off or hiding the control lets go of what it held.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/KeyCode.h"

namespace citydrive {

class OnScreenControl : public Component {
public:
    CITYDRIVE_COMPONENT(OnScreenControl);
    std::string axis;
    float axisValue = 1;
    std::string key;
    std::string button;

    bool held() const { return held_; }
    // Whether any on-screen control is shown now (its pointer must stay free, not locked).
    static bool anyShown();

    static void describe(TypeBuilder<OnScreenControl>& t);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    bool pointerOn() const;
    void setHeld(bool held);

    bool held_ = false;
    std::optional<KeyCode> keyCode_;
};

} // namespace citydrive
