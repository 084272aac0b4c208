#pragma once
// The look of a location indicator: ChangeColor colours its images and its name label, OnDeath
// hides its object. When the scene starts it moves its own object to (0, 0, 8000); interface
// elements are laid out by their rectangles, so the marker's look is not moved by that.
// Scenes bind ChangeColor with the colour as text ("#RRGGBB" or "#RRGGBBAA").
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace citydrive {

class LocationIndicator;

class Indicator : public Component {
public:
    CITYDRIVE_COMPONENT(Indicator);
    Ref<RichText> onScreenName;
    std::vector<Ref<Image>> imageRenders;
    Ref<RichText> onScreenText;
    Ref<LocationIndicator> locationIndicator;

    void ChangeColor(const Color& color);
    // The scene binding: a colour as text; anything else is said and changes nothing.
    void ChangeColorNamed(const std::string& color);
    void OnDeath();

    static void describe(TypeBuilder<Indicator>& t);

protected:
    void start() override;
};

} // namespace citydrive
