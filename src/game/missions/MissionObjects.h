#pragma once
// Small helpers shared by the mission components: showing and hiding the objects a scene
// gives them, the clock text of the mission and race clocks, and the shortest decimal text
// of a float ("1.36", "9878") that the saved best times are shown in.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace citydrive::missions {

// Shows or hides an object a mission component refers to. A reference the scene left empty
// (or whose object is gone) ends only this action: a warning names the component and field.
void setShown(const Ref<GameObject>& object, bool shown, const Component& owner, std::string_view field);

// Writes a warning that a reference of `owner` is not set.
void warnMissing(const Component& owner, std::string_view field);

// Whole minutes and seconds of `t` + 1 (clocks read one second ahead of the exact time).
struct ClockReading {
    int minutes = 0;
    int seconds = 0;
};
ClockReading clockReading(float t);
// "MM:SS", each at least two digits ("11:00", "00:01", "100:05").
std::string clockText(const ClockReading& r);

// The shortest decimal text that reads back as the same float: 1.36f -> "1.36", 9878 -> "9878".
std::string floatText(float v);

// The spherical trigger of the mission start point (its SphereCollider), or nullptr.
Component* sphereTrigger(const GameObject& startPoint);

// Whether the object touching a trigger bears `tag`.
bool hasTag(const Component& other, std::string_view tag);

} // namespace citydrive::missions
