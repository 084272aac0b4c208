#pragma once
// The nitrous gauge, every frame while it has a nitrous manager: the slider runs from 0 to one
// full tank's burn time and shows what is left in the current tank (a tank not yet started
// shows full), the label shows the number of tanks and "x" ("3x"). Without a manager the gauge
// keeps what the scene put in it. In the test scene (`inTestScene`) it finds the selection
// screen in its parents and the slider in its children at start.
#include "engine/Component.h"

namespace citydrive {

class NitrousManager;
class Slider;
class Text;
class VehicleSelect;

class NitrousUI : public Component {
public:
    CITYDRIVE_COMPONENT(NitrousUI);
    Ref<NitrousManager> nitrousScript;
    Ref<VehicleSelect> vehicleSelect;
    Ref<Text> tankNo;
    Ref<Slider> slider;
    bool inTestScene = false;

    static void describe(TypeBuilder<NitrousUI>& t);

protected:
    void start() override;
    void update() override;
};

} // namespace citydrive
