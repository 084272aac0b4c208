#include "driver/script/DriveCommands.h"

#include "driver/Autopilot.h"
#include "driver/Teleport.h"
#include "driver/script/Script.h"
#include "engine/GameObject.h"
#include "engine/World.h"

#include <charconv>
#include <cmath>

namespace citydrive {
namespace {

const char* const kAutopilotObject = "Autopilot";

bool number(const std::string& s, float& v) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(v);
}

GameObject* byPath(const std::string& path) {
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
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

std::string checkTeleport(const ScriptCommand& c) {
    float v;
    for (std::size_t i = 1; i < c.args.size(); ++i)
        if (!number(c.args[i], v)) return "teleport takes PATH X Y Z [YAW] with numbers, not \"" + c.args[i] + "\"";
    return "";
}

std::string runTeleport(const ScriptCommand& c, int&) {
    GameObject* g = byPath(c.args[0]);
    if (!g) return "no object at " + c.args[0];
    float x = 0, y = 0, z = 0;
    number(c.args[1], x);
    number(c.args[2], y);
    number(c.args[3], z);
    std::optional<float> yaw;
    if (c.args.size() > 4) {
        float d = 0;
        number(c.args[4], d);
        yaw = d;
    }
    teleportObject(*g, Vec3(x, y, z), yaw);
    return "";
}

std::string checkAutopilot(const ScriptCommand& c) {
    const std::string& mode = c.args[0];
    if (mode == "on" || mode == "off") return c.args.size() == 1 ? "" : "autopilot " + mode + " takes nothing more";
    if (mode == "to") {
        float v;
        if (c.args.size() != 3 || !number(c.args[1], v) || !number(c.args[2], v))
            return "autopilot to takes X Z (numbers)";
        return "";
    }
    return "autopilot takes on, off or to X Z";
}

std::string runAutopilot(const ScriptCommand& c, int&) {
    const std::string& mode = c.args[0];
    if (mode == "off") {
        // Switched off at once (it lets go of the axes), then removed at the end of the frame.
        if (Autopilot* a = autopilot(false)) {
            a->setEnabled(false);
            World::destroy(&a->gameObject());
        }
        return "";
    }
    Autopilot* a = autopilot(true);
    a->setEnabled(true);
    if (mode == "on") {
        a->clearTarget();
        return "";
    }
    float x = 0, z = 0;
    number(c.args[1], x);
    number(c.args[2], z);
    a->driveTo(Vec3(x, 0, z));
    return "";
}

} // namespace

void installDriveScriptCommands() {
    ScriptRunner::addExtension("teleport", {4, 5, checkTeleport, runTeleport});
    ScriptRunner::addExtension("autopilot", {1, 3, checkAutopilot, runAutopilot});
}

} // namespace citydrive
