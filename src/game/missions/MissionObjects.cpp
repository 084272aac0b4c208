/*
 * Stateless helpers for the mission components: setShown turns an empty reference into a warning,
 * and clockText formats what clockReading computed.
 */
#include "game/missions/MissionObjects.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"

namespace citydrive::missions {

void warnMissing(const Component& owner, std::string_view field) {
    Log::warning(owner.typeName() + " on " + owner.gameObject().path() + ": " + std::string(field) + " is not set");
}

void setShown(const Ref<GameObject>& object, bool shown, const Component& owner, std::string_view field) {
    if (GameObject* g = object.get()) g->setActive(shown);
    else warnMissing(owner, field);
}

ClockReading clockReading(float t) {
    // The added second makes 59.5 become 60.5, which reads 1 minute 0 seconds; a countdown that
    // ends at -0.01 becomes 0.99 and still reads 00:00.
    t += 1;
    ClockReading r;
    r.minutes = static_cast<int>(std::floor(t / 60));
    r.seconds = static_cast<int>(std::floor(std::fmod(t, 60.0f)));
    return r;
}

std::string clockText(const ClockReading& r) { return fmt::format("{:02}:{:02}", r.minutes, r.seconds); }

std::string floatText(float v) {
    char buf[64];
    // to_chars writes no terminating zero, so the string must end at res.ptr.
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

Component* sphereTrigger(const GameObject& startPoint) { return startPoint.getComponent("SphereCollider"); }

bool hasTag(const Component& other, std::string_view tag) { return other.gameObject().compareTag(tag); }

} // namespace citydrive::missions
