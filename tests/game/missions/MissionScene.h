#pragma once
// The story fixture (tests/fixtures/missions/Story.json: windows, start point, time limit,
// respawn, arrows, extra objects) completed with checkpoint chains built to order, and the
// helpers the mission tests share.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "support/TestWorld.h"

namespace citydrive {
class WaypointController;
}

namespace citydrive::test {

struct ChainLayout {
    std::string name;     // "Chain1" ... "Chain10" are the story chains the start point shows
    int checkpoints = 0;
    int mission = 0;      // the story mission whose extra object it hides (levelThreeObj), if any
    bool shown = false;   // shown when the scene starts (the race chain)
    int radius = 0;       // proximity distance of every checkpoint
    bool withPlayer = false; // the chain's player is /Player
    bool retires = false;    // the last checkpoint's action list hides the chain
};

// The ten story chains with the checkpoint counts of the story table.
std::vector<ChainLayout> storyChains();

class MissionTest : public WorldTest {
protected:
    // Loads the story fixture with these chains (and a race clock when asked); runs no frame.
    static void loadStory(const std::vector<ChainLayout>& chains, bool raceClock = false);

    // Calls a component's operation by its scene name, as a button or an animation event does.
    static void call(const std::string& path, const std::string& type, const std::string& op);
    static WaypointController& chain(const std::string& name);
    // What a checkpoint does for a car: the handler with its number, then the advance.
    static void reach(const std::string& chainName, int waypointNumber);
    // The clips played so far on the object at `path`.
    static std::vector<std::string> clipsOn(const std::string& path);
    static int logCount(const std::string& line);
};

} // namespace citydrive::test
