#pragma once
// How script commands find what they act on and read what it shows.
#include <string>

#include "engine/GameObject.h"

namespace citydrive {

// The object at a path ("/Canvas/Phone") of the active scene or of the objects that survive
// scene loads, shown or hidden; nullptr when there is none.
GameObject* scriptObject(const std::string& path);

// The text of the object's label (a text or rich-text widget); `has` says whether it has one.
std::string labelText(const GameObject& object, bool& has);

} // namespace citydrive
