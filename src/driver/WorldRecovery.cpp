#include "driver/WorldRecovery.h"

#include "driver/Teleport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/WorldBounds.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterFollowCamera.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/city/RoadGraph.h"
#include "game/riding/BikeStandUp.h"
#include "game/vehicles/PlayerMover.h"
#include "packages/bike/BikeController.h"

#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace citydrive {
namespace {

// Height above the road a vehicle is put at, so that it drops onto its wheels (as the F key
// lifts a crashed bike), and above the ground a character is put at, so that he lands on it.
constexpr float kDropHeight = 1.0f;          // m
constexpr float kCharacterDropHeight = 0.5f; // m
// A character stands beside the road, not on it among the traffic: this far to the side of the
// centre line, on the pavement past the kerb of a 12 m road.
constexpr float kRoadside = 7.5f; // m
// The spot is taken when the ground under it is within a step of the road's height (a kerb, a
// pavement; not the roof of a parked car or a bench) and spheres this big about a character's
// knees and chest meet nothing there (a tree, a parked car, a wall).
constexpr float kGroundProbe = 3.0f;
constexpr float kStep = 0.5f;
constexpr float kClearance = 0.45f;
constexpr float kKnees = 0.5f;
constexpr float kChest = 1.4f;

// Where a character stands beside the road: the right-hand side facing `rotation`, else the
// left; none when both are blocked or have no ground.
std::optional<Vec3> roadside(const GameObject& character, const Vec3& onRoad, const Quat& rotation) {
    const Rigidbody* own = character.getComponent<Rigidbody>();
    const Vec3 right = rotation * Vec3(1, 0, 0);
    for (const float side : {1.0f, -1.0f}) {
        const Vec3 spot = onRoad + right * (side * kRoadside);
        RaycastHit ground;
        if (!Physics::raycast(spot + Vec3(0, kGroundProbe, 0), Vec3(0, -1, 0), 2 * kGroundProbe,
                              layers::kDefaultRaycastLayers, ground) ||
            std::fabs(ground.point.y - onRoad.y) > kStep)
            continue;
        const Vec3 feet(spot.x, ground.point.y, spot.z);
        bool clear = true;
        for (const float height : {kKnees, kChest})
            for (const Collider* c : Physics::overlapSphere(feet + Vec3(0, height, 0), kClearance))
                clear = clear && own != nullptr && c->attachedRigidbody() == own;
        if (clear) return feet;
    }
    return std::nullopt;
}

void putCharacterBack(GameObject& character, const Vec3& onRoad, float yaw) {
    const Quat rotation = math::fromEuler(Vec3(0, yaw, 0));
    const Vec3 feet = roadside(character, onRoad, rotation).value_or(onRoad);
    teleportObject(character, feet + Vec3(0, kCharacterDropHeight, 0), yaw);
    // His camera comes with him at once rather than sweeping across the city.
    for (CharacterFollowCamera* rig : World::findObjectsOfType<CharacterFollowCamera>())
        if (rig->target.get() == &character.transform()) rig->snap();
}

void backOnTheRoad(GameObject& object, const Vec3& leftAt) {
    // Only whoever the player moves now; anything else stays where the physics put it back.
    Transform* player = movedByPlayer();
    if (player == nullptr || &player->gameObject() != &object) return;
    const RoadNetwork* roads = RoadGraph::active();
    if (roads == nullptr || roads->empty()) return; // stays where it first was
    const RoadPlace place = roads->nearest(leftAt);
    if (place.edge < 0) return;
    const RoadEdge& edge = roads->edges()[static_cast<std::size_t>(place.edge)];
    const Vec3 along = roads->nodes()[edge.to] - roads->nodes()[edge.from];
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    if (object.getComponent<ThirdPersonCharacter>() != nullptr) {
        putCharacterBack(object, place.point, yaw);
    } else if (object.getComponent<BikeController>() != nullptr) {
        // Upright on its wheels with its rider posed, as the F key stands a crashed bike up.
        standBikeUp(BikeParts::of(object), object.transform(), place.point + Vec3(0, kDropHeight, 0),
                    math::fromEuler(Vec3(0, yaw, 0)));
        Physics::syncTransforms();
    } else {
        teleportObject(object, place.point + Vec3(0, kDropHeight, 0), yaw);
    }
    const Vec3 at = object.transform().position();
    Log::info(fmt::format("{} put back on the road at ({}, {}, {})", object.path(), at.x, at.y, at.z));
}

} // namespace

void installWorldRecovery() { WorldBounds::setRecovery(backOnTheRoad); }

} // namespace citydrive
