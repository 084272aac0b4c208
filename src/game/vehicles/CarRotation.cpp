/*
 * Finds the reset button by name at start and ties its click to CarRotataionReset(). The reset and
 * the distance label both get their position through car(), so they agree on which object is the
 * car.
 */
#include "game/vehicles/CarRotation.h"

#include <fmt/format.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/state/SavedKeys.h"

namespace citydrive {
namespace {
// Not turned with the car: a car at (10, 0, 5) goes to (9, 2, 6) whatever its heading.
const Vec3 kResetShift{-1, 2, 1};
}

void CarRotation::start() {
    GameObject* b = World::find(kButtonName);
    Button* button = b ? b->getComponent<Button>() : nullptr;
    if (!button) {
        Log::warning("CarRotation at " + gameObject().path() + ": no button named \"" + kButtonName + "\"");
        return;
    }
    rotationButton = button;
    // The listener holds a checked Ref instead of a raw `this`, so a click that finds the
    // component gone does nothing.
    Ref<CarRotation> self(this);
    button->onClick.addListener([self] {
        if (CarRotation* c = self.get()) c->CarRotataionReset();
    });
}

// Without a body on this object or above it, the component's own transform counts as the car.
Transform& CarRotation::car() const {
    Rigidbody* rb = gameObject().getComponentInParent<Rigidbody>();
    return rb ? rb->transform() : transform();
}

// A car with a body is moved through the body, so that physics and transform agree on the new
// pose; the transform is written directly only when there is none.
void CarRotation::CarRotataionReset() {
    Transform& t = car();
    const Vec3 e = t.eulerAngles();
    const Quat upright = math::fromEuler(Vec3(e.x, e.y, 0));
    const Vec3 to = t.position() + kResetShift;
    if (Rigidbody* rb = gameObject().getComponentInParent<Rigidbody>()) rb->teleport(to, upright);
    else t.setPositionAndRotation(to, upright);
}

// The mode is read anew each frame. Outside story mode the label is left alone, so it keeps its
// last text.
void CarRotation::update() {
    if (Prefs::getInt(keys::Mode, 0) != 1) return;
    RichText* label = distance.get();
    const GameObject* h = home.get();
    if (!label || !h) return;
    label->text = fmt::format("{:.1f}", glm::length(h->transform().position() - car().position()));
}

void CarRotation::describe(TypeBuilder<CarRotation>& t) {
    t.field("rotationButton", &CarRotation::rotationButton)
        .field("distance", &CarRotation::distance)
        .field("home", &CarRotation::home)
        .op("CarRotataionReset", &CarRotation::CarRotataionReset);
}

} // namespace citydrive
