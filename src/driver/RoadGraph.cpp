/*
 * Hands the nodes and edges to the network when the object wakes, and looks up the live graph for
 * callers.
 */
#include "driver/RoadGraph.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"

namespace citydrive {

std::string RoadGraph::rebuild() { return network_.build(nodes, edges); }

void RoadGraph::awake() {
    // A failed build is only logged: the component stays enabled, so find() can still return it.
    if (const std::string err = rebuild(); !err.empty())
        Log::error(gameObject().path() + "#RoadGraph: " + err + "; the autopilot has no roads here");
}

RoadGraph* RoadGraph::find() {
    for (RoadGraph* g : World::findObjectsOfType<RoadGraph>())
        if (g->isActiveAndEnabled()) return g;
    return nullptr;
}

void RoadGraph::describe(TypeBuilder<RoadGraph>& t) {
    t.field("nodes", &RoadGraph::nodes).field("edges", &RoadGraph::edges);
}

} // namespace citydrive
