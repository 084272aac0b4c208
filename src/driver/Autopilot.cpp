/*
 * Steers the player to a target by overriding three input axes on each physics step, so the game
 * receives what looks like held controls. A point given through driveTo is walked to when an
 * on-foot character is active, and driven to otherwise; without such a point, the car follows the
 * checkpoint currently shown. When driving, the step measures speed, picks the target, plans a
 * route if the old one no longer fits, then lets driver_ turn that route into steering, throttle
 * and handbrake. The overrides are released in onDisable.
 */
#include "driver/Autopilot.h"

#include "driver/CheckpointTarget.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/city/RoadGraph.h"
#include "game/vehicles/DrivenVehicle.h"

#include <cmath>

namespace citydrive {
namespace {
const char* const kSteerAxis = "Horizontal";
const char* const kDriveAxis = "Vertical";
const char* const kHandbrakeAxis = "Jump";

// How far ahead the way is free beside the car, `side` metres to its right (negative: left),
// at bumper height; `reach` when nothing is in the way.
// On foot: there within this distance (m); walking, not running, within the second.
constexpr float kWalkArrive = 0.8f;
constexpr float kWalkSlowDown = 3.0f;
constexpr float kWalkPace = 0.5f; // the stick half-way: the walk
// Pushing against something (the car it walked up to, a wall) for this long without getting
// anywhere counts as arrived: it stops pushing.
constexpr float kWalkBlockedSeconds = 0.6f;
// Together with the time above, net progress slower than about 0.25 m/s (0.15 m in 0.6 s) counts
// as blocked.
constexpr float kWalkBlockedDistance = 0.15f;

// Gives the zero vector for a nearly vertical or zero input instead of dividing by a tiny length;
// walk tests for that result.
Vec3 flatUnit(const Vec3& v) {
    const Vec3 f(v.x, 0, v.z);
    const float len = glm::length(f);
    return len > 1e-4f ? f / len : Vec3(0);
}

float clearAhead(const Transform& car, float side, float reach) {
    const Vec3 origin = car.position() + Vec3(0, 0.6f, 0) + car.right() * side;
    RaycastHit hit;
    if (Physics::raycast(origin, car.forward(), reach, layers::kDefaultRaycastLayers, hit)) return hit.distance;
    return reach;
}
} // namespace

// Dropping the old plan forces a new route on the next driving step, and clearing walking_
// restarts the blocked timer on the next walking step.
void Autopilot::driveTo(const Vec3& point) {
    fixedTarget_ = point;
    walking_ = false;
    plannedTarget_.reset();
    arrived_ = false;
}

void Autopilot::clearTarget() {
    fixedTarget_.reset();
    plannedTarget_.reset();
    arrived_ = false;
}

void Autopilot::onDisable() {
    Input::clearAxisOverride(kSteerAxis);
    Input::clearAxisOverride(kDriveAxis);
    Input::clearAxisOverride(kHandbrakeAxis);
}

void Autopilot::hold() {
    driver_.setRoute({});
    plannedTarget_.reset();
    Input::setAxisOverride(kSteerAxis, 0);
    // Full reverse brakes only while the car still rolls forward faster than 0.5 m/s; below that
    // it goes to zero so the car does not start backing up, and the handbrake holds it.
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
    if (route.empty())
        route.push_back(car.position());
    else if (glm::length(route.front() - car.position()) > 4)
        route.insert(route.begin(), car.position());
    // With no road route this makes a straight line from the car to the target; a target within 1
    // m of the route's last point adds nothing.
    if (glm::length(route.back() - target) > 1) route.push_back(target);
    // Copied on each plan, so a changed limit takes effect with the next route.
    driver_.settings().maxSpeedKmh = maxSpeedKmh;
    driver_.setRoute(std::move(route), stopThere ? 0.0f : checkpointSpeed);
    plannedTarget_ = target;
}

Transform* Autopilot::walker() {
    if (!walkersFound_) {
        walkersFound_ = true;
        World::forEachObject([this](GameObject& g) {
            if (auto* c = g.getComponent<ThirdPersonUserControl>()) walkers_.emplace_back(c);
        });
    }
    // The list is filled once, but activity is checked on each call, so enabling or disabling a
    // character switches between walking and driving.
    for (const Ref<Component>& w : walkers_)
        if (Component* c = w.get(); c && c->isActiveAndEnabled()) return &c->transform();
    return nullptr;
}

void Autopilot::walk(Transform& character, const Vec3& target) {
    Vec3 to = target - character.position();
    // Height is ignored, so a target above or below the character still counts as reached.
    to.y = 0;
    const float dist = glm::length(to);
    Input::setAxisOverride(kHandbrakeAxis, 0);
    if (dist < kWalkArrive) {
        arrived_ = true;
        Input::setAxisOverride(kSteerAxis, 0);
        Input::setAxisOverride(kDriveAxis, 0);
        return;
    }
    const float dt = Time::fixedDeltaTime();
    // walkCheck_ is the last place where progress was seen; time adds up only while the character
    // stays within 0.15 m of it.
    if (glm::length(character.position() - walkCheck_) > kWalkBlockedDistance || !walking_) {
        walkCheck_ = character.position();
        walkBlocked_ = 0;
    } else {
        walkBlocked_ += dt;
    }
    walking_ = true;
    if (walkBlocked_ > kWalkBlockedSeconds) {
        arrived_ = true;
        Input::setAxisOverride(kSteerAxis, 0);
        Input::setAxisOverride(kDriveAxis, 0);
        return;
    }
    arrived_ = false;
    const Vec3 way = to / dist;
    // The stick is read relative to the camera, as the player holds it.
    const Camera* cam = Camera::main(camera_);
    Vec3 forward = cam ? flatUnit(cam->transform().forward()) : Vec3(0, 0, 1);
    // A camera looking straight down has no flat forward, so the top of its view serves as
    // forward.
    if (forward == Vec3(0)) forward = cam ? flatUnit(cam->transform().up()) : Vec3(0, 0, 1);
    const Vec3 right = cam ? flatUnit(cam->transform().right()) : Vec3(1, 0, 0);
    // For a target diagonally ahead to the right, the stick becomes about (0.71, 0.71) at 5 m and
    // half that, (0.35, 0.35), at 2 m.
    Vec2 stick(glm::dot(way, right), glm::dot(way, forward));
    const float len = glm::length(stick);
    if (len > 1e-4f) stick /= len;
    stick *= dist > kWalkSlowDown ? 1.0f : kWalkPace;
    Input::setAxisOverride(kSteerAxis, stick.x);
    Input::setAxisOverride(kDriveAxis, stick.y);
}

// Rebuilds the checkpoint chains only when the world's lookup version has changed since the last
// call.
void Autopilot::refreshChains() {
    const std::uint64_t now = World::lookupVersion();
    if (now == chainsAt_) return;
    chainsAt_ = now;
    chains_ = checkpointChains();
}

void Autopilot::fixedUpdate() {
    if (fixedTarget_)
        if (Transform* character = walker()) {
            walk(*character, *fixedTarget_);
            return;
        }
    Transform* car = drivenVehicle(vehicle.get(), lastFound_);
    if (!car) {
        // Clears the motion history so the next car's speed is not measured from this one's last
        // position.
        motion_.reset();
        lastVehicle_ = nullptr;
        return;
    }
    const float dt = Time::fixedDeltaTime();
    const Vec3 pos = car->position();
    speed_ = motion_.sample(*car, dt);
    // The old route started from another car; this must come before the planning test below.
    if (car != lastVehicle_) plannedTarget_.reset();
    lastVehicle_ = car;

    std::optional<Vec3> target = fixedTarget_;
    if (!target) {
        refreshChains();
        target = shownCheckpoint(pos, chains_);
    }
    if (!target) {
        hold();
        return;
    }
    const bool stopThere = fixedTarget_.has_value();
    // A target that shifts by 0.5 m keeps its route; one that jumps to the next checkpoint, or a
    // car more than 12 off the route, gets a new one.
    if (!plannedTarget_ || glm::length(*plannedTarget_ - *target) > 1 || driver_.offRoute() > 12)
        plan(*car, *target, stopThere);

    const DriveCommand cmd = driver_.update(pos, car->forward(), car->right(), speed_, dt);
    if (driver_.gotStuck()) {
        // Something is in the way (the back-up starts next step): go round it on the side
        // where the way ahead is clearer.
        const float reach = 10, offset = 2.5f;
        const float left = clearAhead(*car, -offset, reach), right = clearAhead(*car, offset, reach);
        // With 10 m free on the left and 4 m on the right it passes on the left (-1); a difference
        // of 1 m or less requests no detour.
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
