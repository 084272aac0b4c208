#pragma once
// The signals of the city's crossings, all on one clock: each crossing's two roads take turns,
// the north-south road first, each with green, then amber, then a moment of red both ways:
//   north-south   green 0-12 s   amber 12-15 s   red 15-32 s
//   east-west     red 0-16 s     green 16-28 s   amber 28-31 s   red 31-32 s
// shifted per crossing by an offset drawn from its position, so that the crossings along a
// street do not all change at once. The traffic (Traffic.h) stops for them; a TrafficLight is
// the signal head a driver sees, lighting its red, amber and green lamps as its road's signal
// says (an unlit lamp keeps its dark colour, a lit one glows).
//
// Scene fields: crossing (the crossing's centre), axis (0 the north-south road, 1 east-west),
// red, amber, green (the lamps' renderers).
#include "engine/Component.h"
#include "engine/render/MeshRenderer.h"
#include "game/city/TrafficLanes.h"

namespace citydrive {

enum class Signal { Green, Amber, Red };

class TrafficLight : public Component {
public:
    CITYDRIVE_COMPONENT(TrafficLight);
    Vec3 crossing{0, 0, 0};
    int axis = 0;
    Ref<MeshRenderer> red;
    Ref<MeshRenderer> amber;
    Ref<MeshRenderer> green;

    static constexpr float kGreen = 12, kAmber = 3, kAllRed = 1;
    static constexpr float kCycle = 2 * (kGreen + kAmber + kAllRed);

    // The signal of a crossing's road at a game time.
    static Signal signalAt(const Vec3& crossing, RoadAxis road, double time);
    // Seconds until the road's signal next turns green (0 while it is green).
    static float untilGreen(const Vec3& crossing, RoadAxis road, double time);

    Signal shown() const { return shown_; }

    static void describe(TypeBuilder<TrafficLight>& t);

protected:
    void start() override;
    void update() override;

private:
    void light(Signal s);
    Signal shown_ = Signal::Red;
    bool lit_ = false;
};

} // namespace citydrive
