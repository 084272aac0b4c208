/*
 * Finds an object by path, in the active scene before the persistent one, and reads its label,
 * Text before RichText; `has` tells an empty label from none.
 */
#include "driver/script/ScriptObjects.h"

#include "engine/World.h"
#include "engine/ui/Text.h"

namespace citydrive {

GameObject* scriptObject(const std::string& path) {
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
}

std::string labelText(const GameObject& g, bool& has) {
    has = true;
    if (auto* t = g.getComponent<Text>()) return t->text;
    if (auto* r = g.getComponent<RichText>()) return r->text;
    has = false;
    return "";
}

} // namespace citydrive
