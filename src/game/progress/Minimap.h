#pragma once
// The minimap in a corner of the gameplay screen: the roads around the player, north up, with
// the player's arrow in the middle turned to the player's heading, the shown checkpoint of the
// running checkpoint chain and home. A marker whose place is off the map waits at the map's
// edge in its direction, so the player always sees which way to go.
//
// The roads are the scene's own: at start every road piece under `roads` (a MeshRenderer whose
// mesh is "road_straight" or "road_crossing", with its place, heading and size) becomes a
// picture in `content`, the map's layer that moves under the map's mask (a RectMask on its
// parent) as the player moves. The player is whoever the player moves now (movedByPlayer: the
// hero, the dog, a bike, else the car, told by which of their cameras is on).
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"

#include <vector>

namespace citydrive {

class WaypointController;

class Minimap : public Component {
public:
    CITYDRIVE_COMPONENT(Minimap);
    Ref<Transform> roads;
    Ref<RectTransform> content;
    Ref<Transform> home;
    Ref<RectTransform> playerMarker, checkpointMarker, homeMarker;
    float unitsPerMetre = 0.7f; // canvas units of the map per metre of the world
    Color roadColor{0.86f, 0.88f, 0.92f, 1};
    float markerMargin = 10; // canvas units kept between an edge marker and the map's edge

    // Where a world point lands on the map, in canvas units from the map's centre, for the
    // player at `player`.
    Vec2 mapPoint(const Vec3& world, const Vec3& player) const;
    std::size_t roadCount() const { return roadCount_; }

    static void describe(TypeBuilder<Minimap>& t);

protected:
    void start() override;
    void lateUpdate() override;

private:
    void drawRoads();
    void placeMarker(RectTransform* marker, const Vec3* world, const Vec3& player, const Vec2& half);
    const Transform* shownCheckpoint(const Vec3& player) const;

    std::vector<Ref<WaypointController>> chains_;
    std::size_t roadCount_ = 0;
};

} // namespace citydrive
