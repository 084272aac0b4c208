/*
 * Reads, checks and keeps the road network of each scene. active() and forScene() look in a cache
 * keyed by scene name and call load() on a miss, which hands the file's text to parse(). provide()
 * writes to the same cache directly, so its roads take the place of a file's. Both ways end in
 * RoadNetwork::build(), which has the last word on whether a graph is accepted.
 */
#include "game/city/RoadGraph.h"

#include <cmath>
#include <map>
#include <optional>

#include "engine/Assets.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ProcessValue.h"
#include "engine/SceneManager.h"

namespace citydrive {
namespace {

// Each scene's roads once read (nullopt: none, or a broken file); emptied by the reset for tests.
using RoadCache = std::map<std::string, std::optional<RoadNetwork>, std::less<>>;
RoadCache& cache() {
    static ProcessValue<RoadCache> c;
    return c.ref();
}

// On false `out` may already have been written, so callers must drop the value.
bool readNumber(const Json& j, float& out) {
    if (!j.is_number()) return false;
    out = j.get<float>();
    return std::isfinite(out);
}

std::optional<RoadNetwork> load(const std::string& sceneName) {
    const auto path = Assets::dataPath("roads", sceneName, ".json");
    const auto text = Assets::readText(path);
    if (!text) return std::nullopt; // a scene without roads
    RoadNetwork network;
    if (const std::string err = RoadGraph::parse(*text, network); !err.empty()) {
        Log::error(path.string() + ": " + err + "; " + sceneName + " has no roads (no traffic, no autopilot)");
        return std::nullopt;
    }
    return network;
}

} // namespace

std::string RoadGraph::parse(const std::string& text, RoadNetwork& out) {
    out = RoadNetwork();
    // The last argument turns exceptions off: broken text comes back as a discarded value, tested
    // next.
    const Json doc = Json::parse(text, nullptr, false);
    if (doc.is_discarded()) return "not valid JSON";
    if (!doc.is_object() || !doc.contains("nodes") || !doc["nodes"].is_array())
        return "\"nodes\" must be a list of [x, y, z] points";
    if (!doc.contains("edges") || !doc["edges"].is_array()) return "\"edges\" must be a list of [from, to] pairs";
    std::vector<Vec3> nodes;
    for (std::size_t i = 0; i < doc["nodes"].size(); ++i) {
        const auto& n = doc["nodes"][i];
        Vec3 p;
        if (!n.is_array() || n.size() != 3 || !readNumber(n[0], p.x) || !readNumber(n[1], p.y) ||
            !readNumber(n[2], p.z))
            return "nodes[" + std::to_string(i) + "] must be [x, y, z] (finite numbers)";
        nodes.push_back(p);
    }
    std::vector<RoadEdge> edges;
    for (std::size_t i = 0; i < doc["edges"].size(); ++i) {
        const auto& e = doc["edges"][i];
        if (!e.is_array() || e.size() != 2 || !e[0].is_number_integer() || !e[1].is_number_integer())
            return "edges[" + std::to_string(i) + "] must be [from, to] (node indices)";
        // Kept as long long until the range check is done: narrowed first, an index of 4294967296
        // could turn into 0 and pass.
        const auto from = e[0].get<long long>(), to = e[1].get<long long>();
        const long long n = static_cast<long long>(nodes.size());
        if (from < 0 || to < 0 || from >= n || to >= n)
            return "edges[" + std::to_string(i) + "] names a node that does not exist (there are " + std::to_string(n) +
                   ")";
        edges.push_back(RoadEdge{static_cast<int>(from), static_cast<int>(to)});
    }
    // Loop edges and edges of no length are refused in build(), whose message is passed on as it
    // is.
    return out.build(std::move(nodes), std::move(edges));
}

const RoadNetwork* RoadGraph::active() { return forScene(SceneManager::activeSceneName()); }

const RoadNetwork* RoadGraph::forScene(const std::string& sceneName) {
    RoadCache& c = cache();
    auto it = c.find(sceneName);
    // A failed load is stored as nullopt too, so a missing or broken file is not read and logged
    // again on every call.
    if (it == c.end()) it = c.emplace(sceneName, load(sceneName)).first;
    // The pointer leads into the cache. Adding other scenes leaves it valid, since std::map does
    // not move its entries, but provide() for the same scene replaces what it points to.
    return it->second ? &*it->second : nullptr;
}

std::string RoadGraph::provide(const std::string& sceneName, std::vector<Vec3> nodes, std::vector<RoadEdge> edges) {
    RoadNetwork network;
    const std::string err = network.build(std::move(nodes), std::move(edges));
    if (err.empty())
        cache()[sceneName] = std::move(network);
    else
        cache()[sceneName] = std::nullopt;
    return err;
}

} // namespace citydrive
