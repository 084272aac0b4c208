#pragma once
// Drives the player's vehicle along the roads, the way a player would: through the named
// axes "Horizontal" (steering), "Vertical" (throttle, brake) and "Jump" (handbrake), so the
// car's own input component, gates and physics all take part. The way is the shortest one on
// the scene's road graph (RoadGraph.h) to the target: a point given with `driveTo`, or else the shown
// checkpoint of the active checkpoint chain (see CheckpointTarget.h). Without a target it
// brakes and holds the car. When the car is stuck against something, it looks ahead of both
// sides of the car with rays and goes round on the clearer one (see AutopilotDriver.h).
//
// The vehicle is `vehicle`, or when that is empty or hidden, the first shown object tagged
// "car" (one with a VehicleController first). Its speed is read once per physics step (see
// MotionSpeed in DrivenVehicle.h), so the autopilot needs nothing from the car but its
// transform and, when it has one, its body.
//
// On foot (a character under the player's on-foot control: the hero, or the dog when it is
// played), `driveTo` walks that character instead, straight at the point, through the same
// axes as the player's stick: "Vertical" and "Horizontal" relative to the main camera, running
// until the last few metres and walking the rest; there it lets go of the stick (both at 0)
// and counts as arrived. `autopilot on` (checkpoints) drives only a car.
#include <cstdint>
#include <optional>
#include <vector>

#include "driver/AutopilotDriver.h"
#include "engine/Component.h"
#include "engine/render/Camera.h"
#include "game/vehicles/DrivenVehicle.h"

namespace citydrive {

class WaypointController;

class Autopilot : public Component {
public:
    CITYDRIVE_COMPONENT(Autopilot);
    Ref<Transform> vehicle;
    float maxSpeedKmh = 70;
    // Speed through a checkpoint (m/s): the next one is usually further along the road.
    float checkpointSpeed = 9;

    // Drives to a point and stops there; clearTarget goes back to following checkpoints.
    void driveTo(const Vec3& point);
    void clearTarget();
    const std::optional<Vec3>& fixedTarget() const { return fixedTarget_; }

    // What it is doing now (for scripts and tests).
    bool hasRoute() const { return !driver_.route().empty(); }
    bool arrived() const { return arrived_; }
    float measuredSpeed() const { return speed_; }
    const AutopilotDriver& driver() const { return driver_; }

    static void describe(TypeBuilder<Autopilot>& t);

protected:
    void onDisable() override;
    void fixedUpdate() override;

private:
    void plan(Transform& car, const Vec3& target, bool stopThere);
    void hold();
    // The character the player walks now, or nullptr (looked up once per scene).
    Transform* walker();
    void walk(Transform& character, const Vec3& target);
    // The checkpoint chains, found again only when the world's lookups could answer otherwise
    // (World::lookupVersion).
    void refreshChains();

    AutopilotDriver driver_;
    std::optional<Vec3> fixedTarget_;
    std::optional<Vec3> plannedTarget_;
    Transform* lastVehicle_ = nullptr;
    std::uint64_t chainsAt_ = 0; // the lookup version chains_ are of (0: never)
    std::vector<Ref<WaypointController>> chains_;
    MotionSpeed motion_;
    float speed_ = 0;
    bool arrived_ = false;
    bool warnedNoRoads_ = false;
    std::vector<Ref<Component>> walkers_;
    bool walkersFound_ = false;
    bool walking_ = false;
    Vec3 walkCheck_{0, 0, 0};
    float walkBlocked_ = 0;
    Ref<Camera> camera_;
    Ref<Transform> lastFound_;
};

} // namespace citydrive
