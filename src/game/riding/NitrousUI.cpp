/*
 * Copies a nitrous manager's burn time and tank count into a slider and a label each frame,
 * skipping whichever of them is not set.
 */
#include "game/riding/NitrousUI.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/riding/VehicleSelect.h"
#include "packages/bike/NitrousManager.h"

#include <fmt/format.h>

namespace citydrive {

void NitrousUI::start() {
    if (!inTestScene) return;
    // Outside the test scene the references stay as they were assigned.
    vehicleSelect = gameObject().getComponentInParent<VehicleSelect>();
    slider = gameObject().getComponentInChildren<Slider>(true);
}

void NitrousUI::update() {
    const NitrousManager* n = nitrousScript.get();
    if (!n) return;
    if (Slider* s = slider.get()) {
        s->maxValue = n->fullTankBurnTime;
        // A negative time marks a tank not yet started: with a full burn time of 4, a value of -1
        // shows 4, while 1.5 shows 1.5.
        s->setValue(n->burnTimeLeft < 0 ? n->fullTankBurnTime : n->burnTimeLeft);
    }
    if (Text* t = tankNo.get()) t->text = fmt::format("{}x", n->numberOfTanks);
}

void NitrousUI::describe(TypeBuilder<NitrousUI>& t) {
    t.field("nitrousScript", &NitrousUI::nitrousScript)
        .field("vehicleSelect", &NitrousUI::vehicleSelect)
        .field("tankNo", &NitrousUI::tankNo)
        .field("slider", &NitrousUI::slider)
        .field("inTestScene", &NitrousUI::inTestScene);
}

} // namespace citydrive
