#pragma once
// The City's motorbike comes in several models (`models`: the motocross, the moped, the
// chopper and a pedal bike), one of them shown at a time. While the hero rides one,
// RideModel(model) puts him on another in its place: the model ridden now is stood up, parked
// (controller, input and sound off, kinematic), its rider figure hidden and the model hidden;
// the chosen one is shown where the other stood, upright with its heading, at rest, and taken
// over as the motorbike is mounted (controller, input and sound on, simulated, rider shown).
// Then everything that followed the old model follows the new one: the vehicle entry
// system's motorbike parts (each the part at the same place in the new model as the scene's
// part is in the scene's motorbike, or none where the model has none: the pedal bike has no
// engine sound), so that getting off and the next ride use it; and the motorbike camera's
// target and rider (and with the camera whatever follows whom the player moves: the minimap).
// The hero stays on; there is never more than one model shown or driven.
//
// A bike choice button runs RideModel first and the bike selection's own choice after it
// (which points the gauges and the recovery keys at the model and hides the choice panel).
// Only while the motorbike is ridden, and only onto one of `models`; anything else is logged
// and changes nothing.
#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace citydrive {

class CarSittingSystem;

class RiddenBikeSwitch : public Component {
public:
    CITYDRIVE_COMPONENT(RiddenBikeSwitch);
    Ref<CarSittingSystem> sittingSystem;
    std::vector<Ref<GameObject>> models;

    // The chosen model starts this far above where the old one stood, so its wheels meet the
    // ground from above.
    static constexpr float kLift = 0.05f;

    void RideModel(GameObject* model);

    // The model the motorbike parts of the vehicle entry system belong to now.
    GameObject* currentModel() const;

    static void describe(TypeBuilder<RiddenBikeSwitch>& t);

private:
    bool isModel(const GameObject* g) const;
    void park(GameObject& model);
    void mount(GameObject& model, const Vec3& at, const Quat& rotation);
    void follow(GameObject& from, GameObject& to);
    void learnPaths(const GameObject& model);

    // Where each motorbike part of the vehicle entry system sits below the scene's motorbike
    // ("" the model itself; none when the scene's part is not on it, and then it is left).
    struct PartPaths {
        std::optional<std::string> input, rider, controller, sound, body, cameraRider;
    };
    PartPaths paths_;
    bool pathsKnown_ = false;
};

} // namespace citydrive
