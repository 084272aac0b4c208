#include "game/progress/Minimap.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "game/missions/WaypointController.h"
#include "game/vehicles/PlayerMover.h"

#include <cmath>
#include <functional>
#include <limits>

namespace citydrive {
namespace {
bool isRoadPiece(const MeshRenderer& m) { return m.mesh == "road_straight" || m.mesh == "road_crossing"; }
} // namespace

void Minimap::describe(TypeBuilder<Minimap>& t) {
    t.field("roads", &Minimap::roads)
        .field("content", &Minimap::content)
        .field("home", &Minimap::home)
        .field("playerMarker", &Minimap::playerMarker)
        .field("checkpointMarker", &Minimap::checkpointMarker)
        .field("homeMarker", &Minimap::homeMarker)
        .field("unitsPerMetre", &Minimap::unitsPerMetre)
        .field("roadColor", &Minimap::roadColor)
        .field("markerMargin", &Minimap::markerMargin);
}

void Minimap::start() {
    drawRoads();
    // Every checkpoint chain of the scene, shown or not: the one that shows a checkpoint is
    // looked for among them each frame, without walking the scene.
    World::forEachObject([this](GameObject& o) {
        if (auto* chain = o.getComponent<WaypointController>()) chains_.emplace_back(chain);
    });
}

void Minimap::drawRoads() {
    RectTransform* layer = content.get();
    Transform* root = roads.get();
    if (!layer || !root) {
        Log::warning("Minimap on " + gameObject().path() + ": no roads or no map layer set; the map stays empty");
        return;
    }
    std::function<void(Transform&)> visit = [&](Transform& t) {
        for (const auto& c : t.gameObject().components()) {
            const auto* m = dynamic_cast<const MeshRenderer*>(c.get());
            if (!m || !isRoadPiece(*m)) continue;
            const Vec3 p = t.position();
            const Vec3 scale = t.lossyScale();
            const float yaw = t.eulerAngles().y;
            GameObject* piece = World::createObject("Road", &layer->transform());
            auto* rt = piece->addComponent<RectTransform>();
            rt->anchorMin = rt->anchorMax = rt->pivot = Vec2(0.5f, 0.5f);
            rt->anchoredPosition = Vec2(p.x, p.z) * unitsPerMetre;
            Vec2 size = Vec2(m->size.x * std::fabs(scale.x), m->size.z * std::fabs(scale.z)) * unitsPerMetre;
            // A piece along a grid line is laid square, its sides swapped for a quarter turn, so
            // that the map's mask cuts it exactly (it cuts only unturned pictures); any other
            // heading is drawn turned (the world's yaw turns clockwise seen from above).
            const float quarters = yaw / 90.0f;
            const float nearest = std::round(quarters);
            if (std::fabs(quarters - nearest) < 0.01f) {
                if (static_cast<long>(nearest) % 2 != 0) size = Vec2(size.y, size.x);
            } else {
                piece->transform().setLocalEulerAngles(Vec3(0, 0, -yaw));
            }
            rt->sizeDelta = size;
            auto* image = piece->addComponent<Image>();
            image->color = roadColor;
            image->raycastTarget = false;
            ++roadCount_;
        }
        for (std::size_t i = 0; i < t.childCount(); ++i) visit(*t.child(i));
    };
    visit(*root);
}

Vec2 Minimap::mapPoint(const Vec3& world, const Vec3& player) const {
    return Vec2(world.x - player.x, world.z - player.z) * unitsPerMetre;
}

const Transform* Minimap::shownCheckpoint(const Vec3& player) const {
    const Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : chains_) {
        const WaypointController* chain = ref.get();
        if (!chain || !chain->isActiveAndEnabled()) continue;
        const Transform* shown = chain->currentWaypoint.get();
        if (!shown || !shown->gameObject().activeInHierarchy()) continue;
        const Vec3 d = shown->position() - player;
        const float distance = d.x * d.x + d.z * d.z;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = shown;
        }
    }
    return best;
}

void Minimap::placeMarker(RectTransform* marker, const Vec3* world, const Vec3& player, const Vec2& half) {
    if (!marker) return;
    GameObject& g = marker->gameObject();
    if (!world) {
        if (g.activeSelf()) g.setActive(false);
        return;
    }
    if (!g.activeSelf()) g.setActive(true);
    Vec2 at = mapPoint(*world, player);
    // Off the map: at the edge, on the line towards it.
    const Vec2 room(std::max(1.0f, half.x - markerMargin), std::max(1.0f, half.y - markerMargin));
    const float over = std::max(std::fabs(at.x) / room.x, std::fabs(at.y) / room.y);
    if (over > 1) at /= over;
    marker->anchoredPosition = at;
}

void Minimap::lateUpdate() {
    const Transform* p = movedByPlayer();
    RectTransform* layer = content.get();
    if (!p || !layer) return;
    const Vec3 player = p->position();
    layer->anchoredPosition = -Vec2(player.x, player.z) * unitsPerMetre;
    // The map's window is the layer's parent (it carries the mask), of a fixed size.
    Vec2 half(100, 100);
    if (Transform* parent = layer->transform().parent())
        if (const auto* frame = parent->gameObject().getComponent<RectTransform>()) half = frame->sizeDelta * 0.5f;
    if (RectTransform* marker = playerMarker.get()) {
        marker->anchoredPosition = Vec2(0, 0);
        // The arrow picture points right (+X): turned to the heading, which is clockwise from north.
        marker->transform().setLocalEulerAngles(Vec3(0, 0, 90 - p->eulerAngles().y));
    }
    const Transform* checkpoint = shownCheckpoint(player);
    const Vec3 checkpointAt = checkpoint ? checkpoint->position() : Vec3(0);
    placeMarker(checkpointMarker.get(), checkpoint ? &checkpointAt : nullptr, player, half);
    const Transform* h = home.get();
    const Vec3 homeAt = h ? h->position() : Vec3(0);
    placeMarker(homeMarker.get(), h ? &homeAt : nullptr, player, half);
}

} // namespace citydrive
