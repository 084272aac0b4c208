#pragma once
// The bounds of the world, checked in this one place.
//
// - A coordinate the simulation can hold is a finite number no larger than kMaxCoordinate
//   (far beyond any scene, well inside where the physics stays precise). A position, rotation
//   or scale outside that is refused where it enters: scene files, scripts, the Transform
//   setters (which log and keep the old value), before anything reaches the physics.
// - In play, a body whose position leaves the world box (below kFloor, or farther than
//   kHorizontalLimit / above kCeiling) is brought back by the physics step: to where it last
//   was inside, at rest, and then handed to the recovery the game installed (the player's
//   vehicle or character goes to the road nearest where it left).
#include "engine/Math.h"

#include <functional>
#include <string>

namespace citydrive {

class GameObject;

class WorldBounds {
public:
    static constexpr float kMaxCoordinate = 1.0e6f; // metres
    static constexpr float kHorizontalLimit = 20000.0f;
    static constexpr float kCeiling = 20000.0f;
    static constexpr float kFloor = -200.0f; // "below the world"

    // Finite and no larger than kMaxCoordinate in every component.
    static bool representable(float v);
    static bool representable(const Vec3& v);
    static bool representable(const Quat& q);
    // Why a position cannot be held, or an empty string.
    static std::string refusal(const Vec3& p);
    // Inside the world box.
    static bool inside(const Vec3& p);

    // Called after a body that left the world was put back where it last was inside; the
    // game may move it further (e.g. onto the nearest road). One handler; empty: none.
    // Called after the physics step, never inside it. Returns the handler it replaces.
    using Recovery = std::function<void(GameObject& object, const Vec3& leftAt)>;
    static Recovery setRecovery(Recovery r);
    static void recovered(GameObject& object, const Vec3& leftAt);
};

} // namespace citydrive
