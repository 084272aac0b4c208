#pragma once
// The road graph of a scene: the road centre lines as the city generator writes them beside the
// scene, in assets/roads/<scene name>.json,
//   {"nodes": [[x, y, z], ...], "edges": [[from, to], ...]}
// (edges join node indices and are driven both ways). It is not part of the scene but data
// beside it, shared by the city's own traffic (game/city/Traffic.h) and by what plays the game
// from outside (the autopilot in the driver library): one reader for the one file. A scene's
// file is read the first time its roads are asked for; a broken file is logged once, naming
// the file and the entry, and leaves that scene without roads (no traffic drives there, and the
// autopilot says that it has none).
#include <string>
#include <vector>

#include "game/city/RoadNetwork.h"

namespace citydrive {

class RoadGraph {
public:
    // The roads of the active scene; nullptr when it has none (no file, or a broken one).
    static const RoadNetwork* active();
    static const RoadNetwork* forScene(const std::string& sceneName);

    // Roads for a scene that has no file (a fixture scene made in a test), used instead of
    // its file. Returns "" or what is wrong with the graph (the scene then has no roads).
    static std::string provide(const std::string& sceneName, std::vector<Vec3> nodes, std::vector<RoadEdge> edges);

    // Builds a network from a road file's text; returns "" or what is wrong, naming the entry.
    static std::string parse(const std::string& text, RoadNetwork& out);
};

} // namespace citydrive
