#include "driver/WorldRecovery.h"

#include "driver/Teleport.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/WorldBounds.h"
#include "game/city/RoadGraph.h"
#include "game/vehicles/DrivenVehicle.h"

#include <cmath>
#include <fmt/format.h>

namespace citydrive {
namespace {

// Height above the road's centre line the vehicle is put at, so that it drops onto its wheels.
constexpr float kDropHeight = 1.0f; // m

void backOnTheRoad(GameObject& object, const Vec3& leftAt) {
    Transform* player = drivenVehicle();
    if (player == nullptr || &player->gameObject() != &object) return;
    const RoadNetwork* roads = RoadGraph::active();
    if (roads == nullptr || roads->empty()) return; // stays where it first was
    const RoadPlace place = roads->nearest(leftAt);
    if (place.edge < 0) return;
    const RoadEdge& edge = roads->edges()[static_cast<std::size_t>(place.edge)];
    const Vec3 along = roads->nodes()[edge.to] - roads->nodes()[edge.from];
    const float yaw = glm::degrees(std::atan2(along.x, along.z));
    const Vec3 at = place.point + Vec3(0, kDropHeight, 0);
    teleportObject(object, at, yaw);
    Log::info(fmt::format("{} put back on the road at ({}, {}, {})", object.path(), at.x, at.y, at.z));
}

} // namespace

void installWorldRecovery() { WorldBounds::setRecovery(backOnTheRoad); }

} // namespace citydrive
