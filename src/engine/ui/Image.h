#pragma once
// An image: a colour, an optional sprite (a generated picture by name) and, for filled
// images, the part shown (fill amount 0..1, filling from the left or clockwise).
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"

namespace citydrive {

enum class ImageFill { None, Horizontal, Vertical, Radial };

class Image : public Component {
public:
    CITYDRIVE_COMPONENT(Image);
    Color color{1, 1, 1, 1};
    std::string sprite;
    ImageFill fillMethod = ImageFill::None;
    float fillAmount = 1;
    bool raycastTarget = true;
    // Corner radius in canvas units for the generated rounded rectangle look.
    float cornerRadius = 0;

    void setFillAmount(float v);

    static void describe(TypeBuilder<Image>& t);
};

} // namespace citydrive
