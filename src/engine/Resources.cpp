#include "engine/Resources.h"

#include <algorithm>
#include <map>
#include <vector>
#include <memory>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/SceneLoader.h"
#include "engine/World.h"

namespace citydrive {
namespace {
struct Cache {
    // Prototypes live in a scene that is never live, so they never wake.
    std::map<std::string, std::unique_ptr<Scene>, std::less<>> holders;
    std::map<std::string, bool, std::less<>> failed;
    // Templates being built right now, outermost first: one met again is a cycle.
    std::vector<std::string> building;
};

// Pops the template being built when its build ends, however it ends.
struct Building {
    explicit Building(std::vector<std::string>& s, std::string_view name) : stack(s) { stack.emplace_back(name); }
    ~Building() { stack.pop_back(); }
    Building(const Building&) = delete;
    Building& operator=(const Building&) = delete;
    std::vector<std::string>& stack;
};
Cache& cache() {
    static Cache c;
    return c;
}
} // namespace

const GameObject* Resources::loadTemplate(std::string_view name) {
    auto& c = cache();
    if (auto it = c.holders.find(name); it != c.holders.end()) return it->second->root(0);
    if (c.failed.count(name)) return nullptr;
    if (const auto again = std::find(c.building.begin(), c.building.end(), name); again != c.building.end()) {
        // A template that contains itself: every template on the way is broken.
        std::string cycle;
        for (auto it = again; it != c.building.end(); ++it) cycle += "\"" + *it + "\" -> ";
        cycle += "\"" + std::string(name) + "\"";
        Log::error("Template \"" + std::string(name) + "\" contains itself: " + cycle);
        for (auto it = again; it != c.building.end(); ++it) c.failed[*it] = true;
        return nullptr;
    }
    const Building building(c.building, name);
    const auto path = Assets::templatePath(name);
    const auto text = Assets::readText(path);
    if (!text) {
        Log::error("No template named \"" + std::string(name) + "\"" + (path.empty() ? "" : " (" + path.string() + ")"));
        c.failed[std::string(name)] = true;
        return nullptr;
    }
    try {
        Json doc;
        try {
            doc = Json::parse(*text);
        } catch (const Json::exception& e) {
            // Syntax errors, and numbers no double can hold (1e400) among others.
            throw SceneError(path.string() + ": not valid JSON: " + e.what());
        }
        if (!doc.is_object() || !doc.contains("object"))
            throw SceneError(path.string() + ": a template file is {\"object\": {...}}");
        auto holder = std::make_unique<Scene>("Template " + std::string(name));
        std::vector<std::function<void()>> deferred;
        SceneLoader::buildObject(doc["object"], *holder, nullptr, path.string(), deferred);
        SceneLoader::resolve(deferred);
        const GameObject* root = holder->root(0);
        c.holders.emplace(std::string(name), std::move(holder));
        return root;
    } catch (const SceneError& e) {
        Log::error(e.what());
        c.failed[std::string(name)] = true;
        return nullptr;
    }
}

GameObject* Resources::instantiate(std::string_view name) {
    const GameObject* proto = loadTemplate(name);
    return proto ? World::instantiate(*proto) : nullptr;
}

void Resources::clearCache() {
    cache().holders.clear();
    cache().failed.clear();
}

} // namespace citydrive
