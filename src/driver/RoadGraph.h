#pragma once
// The road graph of a scene, as the city generator writes it from the road centre lines:
// `nodes` (world positions) and `edges` (pairs of node indices, driven both ways). Built into
// a RoadNetwork when the object wakes; a broken graph is logged with the object's path and
// leaves the network empty, so the autopilot reports that it has no roads.
#include <vector>

#include "engine/Component.h"
#include "driver/RoadNetwork.h"

namespace citydrive {

class RoadGraph : public Component {
public:
    CITYDRIVE_COMPONENT(RoadGraph);
    std::vector<Vec3> nodes;
    std::vector<RoadEdge> edges;

    const RoadNetwork& network() const { return network_; }
    // Rebuilds the network from the fields; returns "" or the problem.
    std::string rebuild();

    // The first live road graph of the scene, or nullptr.
    static RoadGraph* find();

    static void describe(TypeBuilder<RoadGraph>& t);

protected:
    void awake() override;

private:
    RoadNetwork network_;
};

} // namespace citydrive
