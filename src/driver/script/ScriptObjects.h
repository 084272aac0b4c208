#pragma once
// How script commands find what they act on and read what it shows.
#include <string>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/ui/Text.h"

namespace citydrive {

// The object at a path ("/Canvas/Phone") of the active scene or of the objects that survive
// scene loads, shown or hidden; nullptr when there is none.
inline GameObject* scriptObject(const std::string& path) {
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
}

// The text of the object's label (a text or rich-text widget); `has` says whether it has one.
inline std::string labelText(const GameObject& g, bool& has) {
    has = true;
    if (auto* t = g.getComponent<Text>()) return t->text;
    if (auto* r = g.getComponent<RichText>()) return r->text;
    has = false;
    return "";
}

} // namespace citydrive
