#pragma once
// An immediate-mode debug button set up in a scene file: each frame's interface pass draws it
// with Gui::button on top of everything else, and a click runs its actions and logs
// "Debug button: <label>". Placed at `anchor` (0..1 of the screen, from the bottom-left) plus
// `position` pixels, `size` pixels large.
#include <string>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

class DebugButton : public Component {
public:
    CITYDRIVE_COMPONENT(DebugButton);
    std::string label = "Debug";
    Vec2 anchor{0, 0};
    Vec2 position{10, 10};
    Vec2 size{160, 40};
    EventList onClick;

    int clicks() const { return clicks_; }
    // Its rectangle on a screen of this size (pixels from the bottom-left).
    Rect screenRect(const Vec2& screen) const;

    static void describe(TypeBuilder<DebugButton>& t);

protected:
    void onGui() override;

private:
    int clicks_ = 0;
};

} // namespace citydrive
