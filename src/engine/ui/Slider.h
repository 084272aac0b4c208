#pragma once
// A slider (progress bars, experience bars): a value between min and max, shown by the
// `fill` element's width.
#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/ui/RectTransform.h"

namespace citydrive {

class Slider : public Component {
public:
    CITYDRIVE_COMPONENT(Slider);
    float minValue = 0;
    float maxValue = 1;
    Ref<RectTransform> fillRect;
    bool interactable = false;
    EventList onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    float normalizedValue() const;

    static void describe(TypeBuilder<Slider>& t);

protected:
    void start() override { setValue(value_); }

private:
    float value_ = 0;
};

} // namespace citydrive
