#pragma once
// The city's own traffic: a few cars driving the road graph at town speeds, each keeping to its
// lane (TrafficLanes.h), choosing its way at every crossing (straight on more often than a
// turn), following the car ahead at a safe gap, stopping at red signals (TrafficLight.h) and
// taking a crossing only when no other lane holds it and there is room beyond it. They stop
// for the player's car, bikes and the hero in their way too, and sound the horn when the player's
// car or bike keeps them waiting.
//
// The cars are kinematic bodies moved along their lanes every physics step (they push what is
// in the way and are never pushed off it), until something hits one hard: then it is knocked
// out of its lane, a free body that slides to a stop, and once it has stood still a while out
// of the camera's sight it is put back on a free lane where nobody sees it. A car held up for a
// long time out of sight (behind something that never moves) is put back the same way.
//
// Scene fields: carTemplate, carCount, colors (one per car, in turn), cruiseSpeed and turnSpeed
// (m/s), laneOffset and stopBack (m), areaMin and areaMax (the x, z rectangle the traffic keeps
// to), knockSpeed (m/s of relative speed that knocks a car out of its lane), horn.
// The cars are made when the scene starts, as children of this object, from carTemplate; the
// road graph is the scene's (RoadGraph.h): a scene without one has no traffic.
#include "engine/Component.h"
#include "engine/TemplateRef.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/Rigidbody.h"
#include "game/city/TrafficLanes.h"

#include <random>
#include <vector>

namespace citydrive {

class Traffic : public Component {
public:
    CITYDRIVE_COMPONENT(Traffic);
    TemplateRef carTemplate;
    int carCount = 20;
    std::vector<Color> colors;
    float cruiseSpeed = 10; // 36 km/h
    float turnSpeed = 5;    // 18 km/h
    float laneOffset = 2.8f;
    float stopBack = 9.5f;
    Vec2 areaMin{-1e4f, -1e4f};
    Vec2 areaMax{1e4f, 1e4f};
    float knockSpeed = 3;
    AudioClipPtr horn;
    // The traffic draws its own random numbers (where cars start, which way they turn), from
    // this seed, so that it never changes what the rest of the game draws.
    int seed = 7;

    static constexpr float kCarLength = 4.2f;
    static constexpr float kCarWidth = 1.8f;

    struct Car {
        Ref<GameObject> object;
        Ref<Rigidbody> body;
        int lane = -1;
        int turn = -1;     // in this turn (through a crossing) when >= 0
        int nextTurn = -1; // the way on chosen for the end of its lane
        float s = 0;       // along its lane or turn, of the car's centre
        float speed = 0;
        int holding = -1; // the crossing it holds
        bool knocked = false;
        float still = 0; // seconds stood still (knocked) or held up
        bool honked = false;
        float wheelTurn = 0;
        double travelled = 0; // metres driven since the scene started
        Vec3 position{0, 0, 0};
        Vec3 forward{0, 0, 1};
    };

    const std::vector<Car>& cars() const { return cars_; }
    const TrafficLanes& lanes() const { return lanes_; }
    // Cars put back on a free lane so far (after a knock, or held up too long out of sight).
    int respawns() const { return respawns_; }
    // A car of this traffic was hit (its TrafficCar reports the collisions).
    void hit(GameObject& car, const Vec3& relativeVelocity, bool byMovingBody);

    static void describe(TypeBuilder<Traffic>& t);

protected:
    void start() override;
    void fixedUpdate() override;

private:
    struct Obstacle {
        Vec3 points[3];
        int count = 1;
        float radius = 1;
        int car = -1;        // a traffic car's index, or -1
        bool player = false; // the player's car or bike (it is honked at)
    };
    struct Crossing {
        int holders = 0;
        int lane = -1;        // the lane whose cars hold it
        int waitLane = -1;    // a lane whose car waited at its line for it in the last step
        int waitLaneNow = -1; // ... in this step
    };

    bool place(Car& car, int lane, float s);
    void spawnAll();
    void respawn(Car& car);
    bool spotFree(int lane, float s, float room, int except) const;
    int chooseTurn(int lane);
    void gatherObstacles();
    // Gap to the nearest obstacle ahead along the car's way (metres, bumper to bumper), and
    // whether the player's car is that obstacle.
    float gapAhead(const Car& car, int self, bool& byPlayer) const;
    bool mayEnter(const Car& car, const TrafficTurn& turn, float toStop) const;
    bool roomOnLane(int lane, int self) const;
    void drive(Car& car, int index, float dt);
    void release(Car& car);
    void pose(Car& car, bool teleport);
    bool seen(const Vec3& p) const;

    int draw(int minInclusive, int maxExclusive);
    float draw(float minInclusive, float maxInclusive);

    std::minstd_rand rng_;
    TrafficLanes lanes_;
    std::vector<Car> cars_;
    std::vector<Crossing> crossings_;
    std::vector<Obstacle> obstacles_;
    mutable std::vector<const Obstacle*> near_; // gapAhead's obstacles near the car, kept to save allocations
    std::vector<Ref<Transform>> others_;        // the player's car, the hero and parked cars, looked up now and then
    float othersAge_ = 1e9f;
    int respawns_ = 0;
};

} // namespace citydrive
