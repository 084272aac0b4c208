#include "game/city/Traffic.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "game/city/RoadGraph.h"
#include "game/city/TrafficLight.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace citydrive {
namespace {
constexpr float kAccel = 2.2f;                                      // m/s^2 pulling away
constexpr float kBrake = 4.5f;                                      // m/s^2 planned braking
constexpr float kHardBrake = 8;                                     // m/s^2 the most a car brakes
constexpr float kMinGap = 2.5f;                                     // metres kept to the car ahead at a standstill
constexpr float kLookAhead = 45;                                    // metres of the way ahead checked for obstacles
constexpr float kSampleStep = 1.5f;                                 // metres between the points checked
constexpr float kClearance = 1.05f;                                 // half a car's width and a margin
constexpr float kStopShort = 2.4f;                                  // the car's centre this far before its stop line
constexpr float kRoomBeyond = kStopShort + Traffic::kCarLength + 3; // free lane needed past a crossing
constexpr float kReleaseAfter = 4; // metres into the next lane before the crossing is let go
constexpr float kKnockedRest = 4;  // seconds a knocked car stands before it may be put back
constexpr float kHeldTooLong = 40; // seconds held up before an unseen car is put back
constexpr float kHonkAfter = 3;
constexpr float kOthersEvery = 0.5f; // seconds between look-ups of the player's car and hero
constexpr float kWheelRadius = 0.33f;

float stoppingSpeed(float distance, float decel) { return std::sqrt(2 * decel * std::max(0.0f, distance)); }
} // namespace

int Traffic::draw(int lo, int hi) {
    if (hi <= lo) return lo;
    return lo + static_cast<int>(rng_() % static_cast<unsigned>(hi - lo));
}

float Traffic::draw(float lo, float hi) {
    const float u = static_cast<float>(rng_() - std::minstd_rand::min()) /
                    static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
    return lo + (hi - lo) * u;
}

void Traffic::start() {
    rng_.seed(static_cast<std::minstd_rand::result_type>(seed > 0 ? seed : 1));
    const RoadNetwork* roads = RoadGraph::active();
    if (!roads || roads->empty()) {
        Log::warning("Traffic on " + gameObject().path() + ": the scene has no roads; no traffic");
        return;
    }
    lanes_.build(*roads, areaMin, areaMax, laneOffset, stopBack);
    crossings_.assign(lanes_.nodeCount(), Crossing{});
    if (lanes_.empty()) return;
    spawnAll();
}

void Traffic::spawnAll() {
    const GameObject* proto = carTemplate.prototype();
    if (!proto) {
        Log::warning("Traffic on " + gameObject().path() + ": no car template \"" + carTemplate.name + "\"");
        return;
    }
    gatherObstacles();
    for (int i = 0; i < carCount; ++i) {
        Car car;
        GameObject* obj = World::instantiate(*proto, &transform());
        obj->setName("TrafficCar" + std::to_string(i + 1));
        car.object = obj;
        car.body = obj->getComponent<Rigidbody>();
        if (Transform* body = obj->transform().find("Body"); body && !colors.empty())
            if (auto* r = body->gameObject().getComponent<MeshRenderer>())
                r->material().color = colors[static_cast<std::size_t>(i) % colors.size()];
        // A free spot, spread over the lanes (a few tries; a car with no spot waits hidden).
        bool placed = false;
        for (int attempt = 0; attempt < 60 && !placed; ++attempt) {
            const int lane = draw(0, static_cast<int>(lanes_.lanes().size()));
            const float len = lanes_.lanes()[static_cast<std::size_t>(lane)].path.length();
            if (len < 2 * kStopShort + kCarLength) continue;
            const float s = draw(kCarLength, len - kStopShort - 1);
            if (spotFree(lane, s, 12, -1)) placed = place(car, lane, s);
        }
        cars_.push_back(car);
        if (!placed)
            obj->setActive(false);
        else
            pose(cars_.back(), true);
    }
}

bool Traffic::place(Car& car, int lane, float s) {
    car.lane = lane;
    car.turn = -1;
    car.s = s;
    car.speed = 0;
    car.holding = -1;
    car.knocked = false;
    car.still = 0;
    car.honked = false;
    car.nextTurn = chooseTurn(lane);
    const LanePath& p = lanes_.lanes()[static_cast<std::size_t>(lane)].path;
    car.position = p.pointAt(s);
    car.forward = p.directionAt(s);
    return true;
}

int Traffic::chooseTurn(int lane) {
    const auto& turns = lanes_.lanes()[static_cast<std::size_t>(lane)].turns;
    if (turns.empty()) return -1;
    // Straight on counts twice.
    std::vector<int> pick;
    for (int t : turns) {
        pick.push_back(t);
        if (lanes_.turns()[static_cast<std::size_t>(t)].straight) pick.push_back(t);
    }
    return pick[static_cast<std::size_t>(draw(0, static_cast<int>(pick.size())))];
}

bool Traffic::spotFree(int lane, float s, float room, int except) const {
    const Vec3 p = lanes_.lanes()[static_cast<std::size_t>(lane)].path.pointAt(s);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (static_cast<int>(i) == except || !cars_[i].object || !cars_[i].object->activeInHierarchy()) continue;
        if (glm::length(cars_[i].position - p) < room) return false;
    }
    for (const Obstacle& o : obstacles_)
        if (o.car < 0)
            for (int k = 0; k < o.count; ++k)
                if (glm::length(o.points[k] - p) < room) return false;
    return true;
}

void Traffic::gatherObstacles() {
    othersAge_ += Time::fixedDeltaTime();
    if (othersAge_ >= kOthersEvery) {
        othersAge_ = 0;
        others_.clear();
        World::forEachObject([&](GameObject& g) {
            if (g.activeInHierarchy() && (g.compareTag("car") || g.compareTag("Player") || g.compareTag("Parked") ||
                                          g.compareTag("Bike") || g.compareTag("bicycle")))
                others_.emplace_back(&g.transform());
        });
    }
    obstacles_.clear();
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        const Car& c = cars_[i];
        if (!c.object || !c.object->activeInHierarchy()) continue;
        Obstacle o;
        o.car = static_cast<int>(i);
        const Transform& t = c.object->transform();
        const Vec3 p = c.knocked ? t.position() : c.position, f = c.knocked ? t.forward() : c.forward;
        o.points[0] = p + f * 1.4f, o.points[1] = p, o.points[2] = p - f * 1.4f;
        o.count = 3;
        o.radius = kCarWidth * 0.5f;
        obstacles_.push_back(o);
    }
    for (const Ref<Transform>& ref : others_) {
        const Transform* t = ref.get();
        if (!t || !t->gameObject().activeInHierarchy()) continue;
        Obstacle o;
        const Vec3 p = t->position();
        const GameObject& g = t->gameObject();
        if (g.compareTag("Bike") || g.compareTag("bicycle")) {
            // The motorbike and the bicycle: two metres long, narrow, and the player's (honked at).
            const Vec3 f = t->forward();
            o.points[0] = p + f * 0.8f, o.points[1] = p, o.points[2] = p - f * 0.8f;
            o.count = 3;
            o.radius = 0.5f;
            o.player = true;
        } else if (!g.compareTag("Player")) {
            const Vec3 f = t->forward();
            o.points[0] = p + f * 1.4f, o.points[1] = p, o.points[2] = p - f * 1.4f;
            o.count = 3;
            o.radius = kCarWidth * 0.5f;
            o.player = g.compareTag("car");
        } else {
            o.points[0] = p;
            o.radius = 0.5f;
        }
        obstacles_.push_back(o);
    }
}

float Traffic::gapAhead(const Car& car, int self, bool& byPlayer) const {
    byPlayer = false;
    // The way ahead, as points: the rest of this lane or turn, then what follows it.
    const LanePath* legs[3] = {nullptr, nullptr, nullptr};
    float from = car.s;
    if (car.turn >= 0) {
        const TrafficTurn& t = lanes_.turns()[static_cast<std::size_t>(car.turn)];
        legs[0] = &t.path;
        legs[1] = &lanes_.lanes()[static_cast<std::size_t>(t.toLane)].path;
    } else {
        legs[0] = &lanes_.lanes()[static_cast<std::size_t>(car.lane)].path;
        if (car.nextTurn >= 0) {
            const TrafficTurn& t = lanes_.turns()[static_cast<std::size_t>(car.nextTurn)];
            legs[1] = &t.path;
            legs[2] = &lanes_.lanes()[static_cast<std::size_t>(t.toLane)].path;
        }
    }
    float best = 1e9f;
    // From just ahead of the car's centre (what is beside or behind it is not in its way).
    constexpr float kFirst = 1.0f;
    from += kFirst;
    float walked = kFirst;
    float s = from;
    // Only what stands within the look-ahead of the way's first point can be on the way: every
    // point of it lies no further than that along the lanes, and so no further in a line.
    const Vec3 start = legs[0]->pointAt(std::min(from, legs[0]->length()));
    near_.clear();
    for (const Obstacle& o : obstacles_) {
        if (o.car == self) continue;
        const float reach = kLookAhead + kClearance + o.radius + 2.8f; // the obstacle's own length too
        const Vec3 d = o.points[1 % o.count] - start;
        if (d.x * d.x + d.z * d.z < reach * reach) near_.push_back(&o);
    }
    if (near_.empty()) return best;
    for (const LanePath* leg : legs) {
        if (!leg || walked > kLookAhead) break;
        for (; s <= leg->length() && walked <= kLookAhead; s += kSampleStep, walked += kSampleStep) {
            const Vec3 p = leg->pointAt(s);
            for (const Obstacle* near : near_) {
                const Obstacle& o = *near;
                for (int k = 0; k < o.count; ++k) {
                    const Vec3 d = o.points[k] - p;
                    if (d.x * d.x + d.z * d.z < (kClearance + o.radius) * (kClearance + o.radius) &&
                        std::abs(d.y) < 3) {
                        // Bumper to bumper: the car's front is half a length ahead of its centre.
                        const float gap = walked - kCarLength * 0.5f - (k == 1 ? o.radius + 0.5f : 0.0f);
                        if (gap < best) {
                            best = gap;
                            byPlayer = o.player;
                        }
                    }
                }
            }
            if (best < 1e8f) return best;
        }
        s -= leg->length(); // carried into the next leg
    }
    return best;
}

bool Traffic::roomOnLane(int lane, int self) const {
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        if (static_cast<int>(i) == self || !cars_[i].object || !cars_[i].object->activeInHierarchy()) continue;
        const Car& c = cars_[i];
        if (c.turn < 0 && c.lane == lane && c.s < kRoomBeyond) return false;
        if (c.turn >= 0 && lanes_.turns()[static_cast<std::size_t>(c.turn)].toLane == lane) return false;
    }
    return true;
}

bool Traffic::mayEnter(const Car& car, const TrafficTurn& turn, float toStop) const {
    const Crossing& x = crossings_[static_cast<std::size_t>(turn.node)];
    if (lanes_.signalled(turn.node)) {
        const TrafficLane& lane = lanes_.lanes()[static_cast<std::size_t>(car.lane)];
        const Signal s = TrafficLight::signalAt(lanes_.nodePosition(turn.node), lane.axis, Time::time());
        if (s == Signal::Red) return false;
        // On amber only a car too close to stop goes on.
        if (s == Signal::Amber && toStop > car.speed * car.speed / (2 * kBrake)) return false;
    }
    if (x.holders > 0 && x.lane != car.lane) return false;
    // A car of another lane waited at its line for this crossing: its lane goes next.
    if (x.waitLane >= 0 && x.waitLane != car.lane) return false;
    return roomOnLane(turn.toLane, -1);
}

void Traffic::release(Car& car) {
    if (car.holding < 0) return;
    Crossing& x = crossings_[static_cast<std::size_t>(car.holding)];
    if (--x.holders <= 0) {
        x.holders = 0;
        x.lane = -1;
    }
    car.holding = -1;
}

void Traffic::drive(Car& car, int index, float dt) {
    bool byPlayer = false;
    const float gap = gapAhead(car, index, byPlayer);
    float target = cruiseSpeed;
    float toStop = 1e9f;
    if (car.turn >= 0) {
        const TrafficTurn& t = lanes_.turns()[static_cast<std::size_t>(car.turn)];
        if (!t.straight) target = turnSpeed;
    } else {
        const TrafficLane& lane = lanes_.lanes()[static_cast<std::size_t>(car.lane)];
        const float toLine = lane.path.length() - car.s;
        if (car.nextTurn >= 0) {
            const TrafficTurn& t = lanes_.turns()[static_cast<std::size_t>(car.nextTurn)];
            if (!t.straight)
                target = std::min(target, std::sqrt(turnSpeed * turnSpeed + 2 * kBrake * std::max(0.0f, toLine)));
            if (car.holding < 0) {
                const float decide = car.speed * car.speed / (2 * kBrake) + kStopShort + 4;
                if (toLine < decide) {
                    Crossing& x = crossings_[static_cast<std::size_t>(t.node)];
                    if (mayEnter(car, t, toLine - kStopShort)) {
                        car.holding = t.node;
                        ++x.holders;
                        x.lane = car.lane;
                    } else {
                        toStop = toLine - kStopShort;
                        // Waiting at its line for the crossing (not for a red signal): its turn comes next.
                        const bool red = lanes_.signalled(t.node) &&
                                         TrafficLight::signalAt(lanes_.nodePosition(t.node), lane.axis, Time::time()) !=
                                             Signal::Green;
                        if (!red && toStop < 1.5f && x.waitLaneNow < 0) x.waitLaneNow = car.lane;
                    }
                }
            }
        } else {
            toStop = toLine - kStopShort; // a lane with no way on: stop at its end
        }
    }
    target = std::min(target, stoppingSpeed(gap - kMinGap, kBrake));
    target = std::min(target, stoppingSpeed(toStop, kBrake));
    const float dv = target - car.speed;
    car.speed = std::max(0.0f, car.speed + std::clamp(dv, -kHardBrake * dt, kAccel * dt));
    // Never closer than the gap allows, however the speeds come out.
    float step = car.speed * dt;
    step = std::min(step, std::max(0.0f, gap - 0.5f));
    step = std::min(step, std::max(0.0f, toStop));
    if (step < car.speed * dt) car.speed = step / dt;

    car.s += step;
    car.travelled += step;
    // On along the legs.
    for (int guard = 0; guard < 3; ++guard) {
        if (car.turn >= 0) {
            const TrafficTurn& t = lanes_.turns()[static_cast<std::size_t>(car.turn)];
            if (car.s < t.path.length()) break;
            car.s -= t.path.length();
            car.lane = t.toLane;
            car.turn = -1;
            car.nextTurn = chooseTurn(car.lane);
        } else {
            const TrafficLane& lane = lanes_.lanes()[static_cast<std::size_t>(car.lane)];
            if (car.holding >= 0 && car.holding != lane.to && car.s > kReleaseAfter) release(car);
            if (car.s < lane.path.length()) break;
            if (car.nextTurn < 0 || car.holding != lane.to) {
                car.s = lane.path.length();
                break;
            }
            car.s -= lane.path.length();
            car.turn = car.nextTurn;
            car.nextTurn = -1;
        }
    }
    // Held up: the horn for the player's car in the way, and a long wait ends out of sight.
    if (car.speed < 0.2f) {
        car.still += dt;
        if (byPlayer && car.still > kHonkAfter && !car.honked) {
            car.honked = true;
            if (horn)
                if (auto* source = car.object->getComponent<AudioSource>()) source->playOneShot(horn);
        }
        if (car.still > kHeldTooLong && !seen(car.position)) respawn(car);
    } else {
        car.still = 0;
        car.honked = false;
    }
}

void Traffic::pose(Car& car, bool teleport) {
    const LanePath& p = car.turn >= 0 ? lanes_.turns()[static_cast<std::size_t>(car.turn)].path
                                      : lanes_.lanes()[static_cast<std::size_t>(car.lane)].path;
    car.position = p.pointAt(car.s);
    // The heading from a little behind to a little ahead: smooth through a turn's corners.
    const float len = p.length();
    const Vec3 ahead = p.pointAt(std::min(len, car.s + 1.2f)), behind = p.pointAt(std::max(0.0f, car.s - 1.2f));
    Vec3 f = ahead - behind;
    f.y = 0;
    if (glm::length(f) > 1e-3f) car.forward = glm::normalize(f);
    const Quat rot = math::lookRotation(car.forward);
    Rigidbody* rb = car.body.get();
    if (teleport || !rb) {
        if (rb)
            rb->teleport(car.position, rot);
        else
            car.object->transform().setPositionAndRotation(car.position, rot);
    } else {
        rb->movePosition(car.position);
        rb->moveRotation(rot);
    }
}

bool Traffic::seen(const Vec3& p) const {
    const Camera* cam = Camera::main();
    if (!cam) return false;
    const Vec3 eye = cam->transform().position();
    if (glm::length(p - eye) > 160) return false;
    const Vec2 screen = Canvas::screenSize();
    const Vec3 sp = cam->worldToScreenPoint(p + Vec3(0, 1, 0), screen);
    const float margin = 0.25f * screen.x;
    return sp.z > 0 && sp.x > -margin && sp.x < screen.x + margin && sp.y > -margin && sp.y < screen.y + margin;
}

void Traffic::respawn(Car& car) {
    release(car);
    const int self = static_cast<int>(&car - cars_.data());
    for (int attempt = 0; attempt < 80; ++attempt) {
        const int lane = draw(0, static_cast<int>(lanes_.lanes().size()));
        const float len = lanes_.lanes()[static_cast<std::size_t>(lane)].path.length();
        if (len < 2 * kStopShort + kCarLength) continue;
        const float s = draw(kCarLength, len - kStopShort - 1);
        const Vec3 p = lanes_.lanes()[static_cast<std::size_t>(lane)].path.pointAt(s);
        if (!spotFree(lane, s, 15, self) || seen(p)) continue;
        if (Rigidbody* rb = car.body.get()) rb->setKinematic(true);
        ++respawns_;
        place(car, lane, s);
        pose(car, true);
        return;
    }
    car.still = 0; // no free spot now: try again after another while
}

void Traffic::hit(GameObject& object, const Vec3& relativeVelocity, bool byMovingBody) {
    for (Car& car : cars_) {
        if (car.object.get() != &object) continue;
        if (car.knocked || !byMovingBody || glm::length(relativeVelocity) < knockSpeed) return;
        car.knocked = true;
        car.still = 0;
        release(car);
        if (Rigidbody* rb = car.body.get()) {
            // Out of its lane: a free body taking half the difference in speed, as equal
            // masses meeting do.
            rb->setKinematic(false);
            rb->setVelocity(car.forward * car.speed + relativeVelocity * 0.5f);
        }
        car.speed = 0;
        return;
    }
}

void Traffic::fixedUpdate() {
    if (lanes_.empty() || cars_.empty()) return;
    const float dt = Time::fixedDeltaTime();
    gatherObstacles();
    // Who waited in the last step goes next; this step finds out again who waits.
    for (Crossing& x : crossings_) x.waitLane = std::exchange(x.waitLaneNow, -1);
    for (std::size_t i = 0; i < cars_.size(); ++i) {
        Car& car = cars_[i];
        if (!car.object || !car.object->activeInHierarchy()) continue;
        if (car.knocked) {
            const Rigidbody* rb = car.body.get();
            const bool resting = !rb || glm::length(rb->velocity()) < 0.3f;
            car.still = resting ? car.still + dt : 0;
            if ((car.still > kKnockedRest && !seen(car.object->transform().position())) ||
                car.object->transform().position().y < -5)
                respawn(car);
            continue;
        }
        drive(car, static_cast<int>(i), dt);
        if (car.knocked) continue;
        pose(car, false);
        car.wheelTurn += car.speed * dt / kWheelRadius * math::kRad2Deg;
        if (car.wheelTurn > 360) car.wheelTurn -= 360;
        for (const char* wheel : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"})
            if (Transform* w = car.object->transform().find(wheel)) w->setLocalEulerAngles(Vec3(car.wheelTurn, 0, 0));
    }
}

void Traffic::describe(TypeBuilder<Traffic>& t) {
    t.field("carTemplate", &Traffic::carTemplate)
        .field("carCount", &Traffic::carCount)
        .field("colors", &Traffic::colors)
        .field("cruiseSpeed", &Traffic::cruiseSpeed)
        .field("turnSpeed", &Traffic::turnSpeed)
        .field("laneOffset", &Traffic::laneOffset)
        .field("stopBack", &Traffic::stopBack)
        .field("areaMin", &Traffic::areaMin)
        .field("areaMax", &Traffic::areaMax)
        .field("knockSpeed", &Traffic::knockSpeed)
        .field("horn", &Traffic::horn)
        .field("seed", &Traffic::seed);
}

} // namespace citydrive
