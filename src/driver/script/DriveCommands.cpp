// Commands that drive the city (see docs/scripting.md):
//   teleport PATH X Y Z [YAW]   moves an object (a car with its physics body) to a point
//   autopilot on|off            drives the player's car to the shown checkpoint, or stops
//   autopilot to X Z            drives it to a point on the roads and stops there (on foot:
//                               walks the hero, or the dog when it is played, to the point)
//   unlock dog|bike             raises the dog or motorbike unlock, as a paid-out video does
#include "driver/Autopilot.h"
#include "driver/Teleport.h"
#include "driver/script/ScriptCommand.h"
#include "driver/script/ScriptCommandSets.h"
#include "driver/script/ScriptObjects.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/WorldBounds.h"
#include "game/ads/AdMobManager.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace citydrive {
namespace {

using Arg = ScriptArg;

const char* const kAutopilotObject = "Autopilot";

bool number(const std::string& s, float& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

// The autopilot of the active scene, made on first use (a scene load takes it away, as it
// takes the car).
Autopilot* autopilot(bool create) {
    if (GameObject* g = World::activeScene().findPath(std::string("/") + kAutopilotObject))
        if (auto* a = g->getComponent<Autopilot>()) return a;
    if (!create) return nullptr;
    GameObject* g = World::createObject(kAutopilotObject);
    return g->addComponent<Autopilot>();
}

// A point the scripts may send something to: inside the world (see WorldBounds), refused at the
// script line otherwise, before it reaches the physics or the router. Checked in double, before
// anything is narrowed to a float.
std::string outsideTheWorld(double x, double y, double z) {
    const double limit = WorldBounds::kMaxCoordinate;
    if (!(std::fabs(x) <= limit && std::fabs(y) <= limit && std::fabs(z) <= limit))
        return fmt::format("({}, {}, {}) is beyond the world's {} m", x, y, z, static_cast<long>(limit));
    const Vec3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    if (WorldBounds::inside(p)) return "";
    return fmt::format("({}, {}, {}) is outside the world ({} m each way, {} m down)", p.x, p.y, p.z,
                       WorldBounds::kHorizontalLimit, -WorldBounds::kFloor);
}

std::string checkTeleport(const ScriptLine& c) { return outsideTheWorld(c.number(1), c.number(2), c.number(3)); }

ScriptStep teleport(const ScriptLine& c, ScriptContext&) {
    GameObject* g = scriptObject(c.text(0));
    if (!g) return ScriptStep::fail("no object at " + c.text(0));
    const Vec3 to(static_cast<float>(c.number(1)), static_cast<float>(c.number(2)), static_cast<float>(c.number(3)));
    std::optional<float> yaw;
    if (c.has(4)) yaw = static_cast<float>(c.number(4));
    teleportObject(*g, to, yaw);
    return ScriptStep::next();
}

std::string checkAutopilot(const ScriptLine& c) {
    const std::string& mode = c.text(0);
    if (mode == "on" || mode == "off") return c.size() == 1 ? "" : "autopilot " + mode + " takes nothing more";
    if (mode == "to") {
        float x = 0, z = 0;
        if (c.size() != 3 || !number(c.text(1), x) || !number(c.text(2), z)) return "autopilot to takes X Z (numbers)";
        double dx = 0, dz = 0; // checked as written, before narrowing
        std::from_chars(c.text(1).data(), c.text(1).data() + c.text(1).size(), dx);
        std::from_chars(c.text(2).data(), c.text(2).data() + c.text(2).size(), dz);
        return outsideTheWorld(dx, 0, dz);
    }
    return "autopilot takes on, off or to X Z";
}

ScriptStep runAutopilot(const ScriptLine& c, ScriptContext&) {
    const std::string& mode = c.text(0);
    if (mode == "off") {
        // Switched off at once (it lets go of the axes), then removed at the end of the frame.
        if (Autopilot* a = autopilot(false)) {
            a->setEnabled(false);
            World::destroy(&a->gameObject());
        }
        return ScriptStep::next();
    }
    Autopilot* a = autopilot(true);
    a->setEnabled(true);
    if (mode == "on") {
        a->clearTarget();
        return ScriptStep::next();
    }
    float x = 0, z = 0;
    number(c.text(1), x);
    number(c.text(2), z);
    a->driveTo(Vec3(x, 0, z));
    return ScriptStep::next();
}

std::string checkUnlock(const ScriptLine& c) {
    const std::string& what = c.text(0);
    return what == "dog" || what == "bike" ? "" : "unlock takes dog or bike";
}

ScriptStep runUnlock(const ScriptLine& c, ScriptContext&) {
    // What the ad manager does when a rewarded video pays out: the swap or the mount takes it
    // on the next frame.
    if (c.text(0) == "dog") {
        AdMobManager::whichAds = 1;
        AdMobManager::dogController = true;
    } else {
        AdMobManager::whichAds = 2;
        AdMobManager::bikeController = true;
    }
    return ScriptStep::next();
}

} // namespace

void addDriveCommands() {
    ScriptCommands::add({"teleport",
                         {Arg::word("PATH"), Arg::number("X", "X (a number)"), Arg::number("Y", "Y (a number)"),
                          Arg::number("Z", "Z (a number)"), Arg::number("YAW", "YAW (degrees)").orLeftOut()},
                         teleport,
                         "moves the object at PATH to the world point at once",
                         checkTeleport});
    // The mode decides what follows it, so the X and Z are checked by the entry's own check.
    ScriptCommands::add({"autopilot",
                         {Arg::word("on|off|to"), Arg::word("X").orLeftOut(), Arg::word("Z").orLeftOut()},
                         runAutopilot,
                         "drives the player's car to the shown checkpoint or to a point (on foot: walks "
                         "there), or lets go",
                         checkAutopilot});
    ScriptCommands::add({"unlock", {Arg::word("dog|bike")}, runUnlock,
                         "raises the dog or motorbike unlock, as a rewarded video that paid out does", checkUnlock});
}

} // namespace citydrive
