/*
 * Drives the car by overriding the steering, drive and handbrake axes. Each fixedUpdate picks a
 * target, the point given to driveTo or else the shown checkpoint, plans a route when the present
 * one no longer fits, and turns the answer of driver_ into axis values. plannedTarget_ records
 * where the current route leads; resetting it forces a new plan. Without a target the car is held
 * in place.
 */
#include "driver/Autopilot.h"

#include <cmath>

#include "driver/CheckpointTarget.h"
#include "driver/RoadGraph.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "game/vehicles/DrivenVehicle.h"

namespace citydrive {
namespace {
const char* const kSteerAxis = "Horizontal";
const char* const kDriveAxis = "Vertical";
const char* const kHandbrakeAxis = "Jump";

// How far ahead the way is free beside the car, `side` metres to its right (negative: left),
// at bumper height; `reach` when nothing is in the way.
float clearAhead(const Transform& car, float side, float reach) {
    const Vec3 origin = car.position() + Vec3(0, 0.6f, 0) + car.right() * side;
    RaycastHit hit;
    if (Physics::raycast(origin, car.forward(), reach, layers::kDefaultRaycastLayers, hit)) return hit.distance;
    return reach;
}
} // namespace

void Autopilot::driveTo(const Vec3& point) {
    fixedTarget_ = point;
    plannedTarget_.reset();
    arrived_ = false;
}

void Autopilot::clearTarget() {
    fixedTarget_.reset();
    plannedTarget_.reset();
    arrived_ = false;
}

// Releases the axes that hold and fixedUpdate override, so the autopilot's last values do not
// outlast it.
void Autopilot::onDisable() {
    Input::clearAxisOverride(kSteerAxis);
    Input::clearAxisOverride(kDriveAxis);
    Input::clearAxisOverride(kHandbrakeAxis);
}

void Autopilot::hold() {
    driver_.setRoute({});
    plannedTarget_.reset();
    Input::setAxisOverride(kSteerAxis, 0);
    // Full brake only while rolling forward faster than 0.5; when slower or moving backwards, the
    // handbrake alone holds the car.
    Input::setAxisOverride(kDriveAxis, std::fabs(speed_) > 0.5f && speed_ > 0 ? -1.0f : 0.0f);
    Input::setAxisOverride(kHandbrakeAxis, 1);
}

void Autopilot::plan(Transform& car, const Vec3& target, bool stopThere) {
    const RoadNetwork* roads = RoadGraph::active();
    std::vector<Vec3> route;
    if (roads && !roads->empty()) {
        const Vec3 heading = car.forward();
        route = roads->route(car.position(), target, &heading);
    } else if (!warnedNoRoads_) {
        warnedNoRoads_ = true;
        Log::warning("Autopilot: the scene has no road graph; driving straight at the target");
    }
    // Off the roads at both ends: join the road at the start, leave it for the target.
    if (route.empty()) route.push_back(car.position());
    else if (glm::length(route.front() - car.position()) > 4) route.insert(route.begin(), car.position());
    if (glm::length(route.back() - target) > 1) route.push_back(target);
    driver_.settings().maxSpeedKmh = maxSpeedKmh;
    driver_.setRoute(std::move(route), stopThere ? 0.0f : checkpointSpeed);
    plannedTarget_ = target;
}

void Autopilot::fixedUpdate() {
    Transform* car = drivenVehicle(vehicle.get());
    if (!car) {
        motion_.reset();
        lastVehicle_ = nullptr;
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const Vec3 pos = car->position();
    speed_ = motion_.sample(*car, dt);
    // The old route was planned from another car's position, so a change of vehicle drops it.
    if (car != lastVehicle_) plannedTarget_.reset();
    lastVehicle_ = car;

    std::optional<Vec3> target = fixedTarget_;
    if (!target) target = shownCheckpoint(pos);
    if (!target) {
        hold();
        return;
    }
    const bool stopThere = fixedTarget_.has_value();
    // Small shifts of the target keep the route; it is planned anew when the target moves by more
    // than 1 or the car strays more than 12 from it.
    if (!plannedTarget_ || glm::length(*plannedTarget_ - *target) > 1 || driver_.offRoute() > 12)
        plan(*car, *target, stopThere);

    const DriveCommand cmd = driver_.update(pos, car->forward(), car->right(), speed_, dt);
    if (driver_.gotStuck()) {
        // Something is in the way (the back-up starts next step): go round it on the side
        // where the way ahead is clearer.
        const float reach = 10, offset = 2.5f;
        const float left = clearAhead(*car, -offset, reach), right = clearAhead(*car, offset, reach);
        // Clear distances of 10 on the left and 4 on the right give a detour to the left (-1). A
        // difference of 1 or less favours neither side, so none is asked for.
        if (std::fabs(left - right) > 1) driver_.detourTo(right > left ? 1.0f : -1.0f);
    }
    arrived_ = cmd.arrived;
    Input::setAxisOverride(kSteerAxis, cmd.steer);
    Input::setAxisOverride(kDriveAxis, cmd.vertical());
    Input::setAxisOverride(kHandbrakeAxis, cmd.handbrake);
}

void Autopilot::describe(TypeBuilder<Autopilot>& t) {
    t.field("vehicle", &Autopilot::vehicle)
        .field("maxSpeedKmh", &Autopilot::maxSpeedKmh)
        .field("checkpointSpeed", &Autopilot::checkpointSpeed);
}

} // namespace citydrive
