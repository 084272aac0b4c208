#pragma once
// On a bike: a sliding tyre lays a skid trail on the road, puffs smoke at its contact patch and
// plays the skid sound. The wheels are the bike controller's, in its order (0 rear, 1 front;
// the front one only with `frontWheelSkids`); there are two slots, so a third wheel is never
// looked at and a bike with one wheel checks just that one.
// On a car (no bike controller on its object or above): the wheels of the car's body, in their
// order, one slot each; `frontWheelSkids` still rules wheel 1.
//
// Every frame, while `enableSkidSettings` is on, for each wheel in order: it skids when it is
// on the ground and its forward slip or its sideways slip reaches the threshold (a wheel in the
// air reports no slip and never skids). A skidding wheel counts, and (unless it is the front
// wheel without `frontWheelSkids`) starts or keeps its trail under it, puffs one smoke particle
// and starts the sound; the shared mark timer goes back to 0. A wheel that does not skid adds
// the frame time to the mark timer (clamped to `skidMarkStopDelay`) and lets its trail go once
// the timer is full or the wheel is off the ground. The sound timer follows the count: with
// no wheel skidding the playing sound stops once `soundStopDelay` has passed. Both timers
// advance once per dry wheel, so with two wheels the trails and the sound end after about half
// their delays. A released trail stays on the road for kTrailLifeSeconds.
#include "engine/Component.h"

#include <vector>

namespace citydrive {

class AudioSource;
class BikeController;
class ParticleSystem;
class WheelCollider;

class SkidManager : public Component {
public:
    CITYDRIVE_COMPONENT(SkidManager);
    bool enableSkidSettings = true;
    bool frontWheelSkids = false;
    float minForwadSlipForSkid = 0.4f;
    float minSidewaysSlipForSkid = 0.4f;
    Ref<BikeController> rbController;
    Ref<GameObject> skidTrail;
    std::vector<Ref<GameObject>> skidTrails{2};
    Ref<ParticleSystem> smokeTemplate;
    std::vector<Ref<ParticleSystem>> skidSmoke;
    Ref<AudioSource> skidSound;
    float soundStopDelay = 0.5f;
    float skidMarkStopDelay = 0.5f;
    float soundTimer = 0;
    float skidMarkTimer = 0;

    static constexpr int kSlots = 2; // a bike's
    static constexpr float kTrailLifeSeconds = 30;
    // A trail lies this far above the contact patch, so that the road does not hide it.
    static constexpr float kTrailLift = 0.02f;

    void StartSkidTrail(int i);
    void EndSkidTrail(int i);

    // What the last frame found for wheel i (tests, the benchmark).
    bool skidding(int i) const { return i >= 0 && i < slots() && skidding_[static_cast<std::size_t>(i)]; }
    int slots() const { return static_cast<int>(skidding_.size()); }

    static void describe(TypeBuilder<SkidManager>& t);

protected:
    void start() override;
    void update() override;

private:
    WheelCollider* wheel(int i) const;
    int wheelCount() const;
    std::vector<Ref<WheelCollider>> carWheels_; // without a bike controller
    std::vector<bool> skidding_ = std::vector<bool>(kSlots, false);
};

} // namespace citydrive
