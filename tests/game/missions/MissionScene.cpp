/*
 * Builds the mission tests' scene as JSON in memory and gives the tests shortcuts for driving and
 * inspecting it. loadStory parses the Story.json fixture, appends one object per chain from
 * chainObject, then the marks, the player and the optional clock, and hands the dumped text to the
 * scene loader. The other helpers look objects up by path in the loaded world, so loadStory has to
 * run before call, chain or reach. Paths are plain strings shared between the generated JSON, the
 * fixture and the tests, so a rename has to be made in all of them.
 */
#include "MissionScene.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/missions/WaypointController.h"

namespace citydrive::test {
namespace {

using Json = nlohmann::json;

// Returns the chain's scene object plus one extra key, "hitsHolder", which is not part of the
// scene format: loadStory moves its content under /Hits and erases it. The index only spaces the
// chains out along x, 200 apart, so that their checkpoints do not overlap.
Json chainObject(const ChainLayout& layout, int index) {
    const std::string root = "/" + layout.name;
    // A bare path refers to an object; a path ending in # and a type name refers to that component
    // on the object.
    Json controller = {
        {"type", "WaypointController"},
        {"arrowTargetSmooth", 5},
        {"RankingWindow", "/UI/RankingWindow"},
        {"gameControllerWindow", "/UI/GameController"},
        {"gamePlayUi", "/UI/GamePlayUi"},
        {"moneyText", "/UI/RaceTexts/Money#RichText"},
        {"experincestarText", "/UI/RaceTexts/Stars#RichText"},
        {"experincebarText", "/UI/RaceTexts/Bar#RichText"},
        {"experinceSliderBar", "/UI/RaceTexts/Slider#Slider"},
        {"missionArea", "/UI/MissionArea"},
        {"homeRespawn", "/Respawn"},
        {"timer", "/UI/Timer"},
        {"levelTimer", "/LevelTimer"},
        {"levelOneCompleteWindow", "/UI/CompleteWindow"},
        {"levelsixoneObj", "/UI/Level6OneObj"},
        {"levelSixStoryWindow", "/UI/Level6Story"},
        {"levelSevenStoryWindow", "/UI/Level7Story"},
        {"checkpointSound", "checkpoint"},
        {"checkPointMoney", "/UI/CheckPointMoney#Text"},
        {"navigationHome", "/UI/NavigationHome"},
        {"CompleteMissionMoney", "/UI/CompleteWindow/Money#Text"},
        {"CompleteMissionTitle", "/UI/CompleteWindow/Title#Text"},
        {"CompleteTotalMissionMoney", "/UI/CompleteWindow/Total#Text"},
        {"BonusTextMissionMoney", "/UI/CompleteWindow/Bonus#Text"},
    };
    // The key is levelThreeObj for all four of these missions and only the object differs: mission
    // 6 gets /Objects/Level6Object. For other missions, 5 for example, the key is left out.
    if (layout.mission == 3 || layout.mission == 4 || layout.mission == 6 || layout.mission == 8)
        controller["levelThreeObj"] = "/Objects/Level" + std::to_string(layout.mission) + "Object";
    if (layout.withPlayer) controller["player"] = "/Player";

    Json list = Json::array();
    Json checkpoints = Json::array();
    Json hits = Json::array();
    // Counts from 1 because k is the checkpoint's number, its name suffix and its mark's name at
    // once. For k = 3 in Chain1 that gives "Waypoint 3" at z = 120 with the mark /Hits/Chain1/3.
    for (int k = 1; k <= layout.checkpoints; ++k) {
        const std::string name = "Waypoint " + std::to_string(k);
        // Each checkpoint's action list shows its own mark, so tests see which lists ran.
        Json actions = Json::array({{{"target", "/Hits/" + layout.name + "/" + std::to_string(k)},
                                     {"op", "SetActive"},
                                     {"arg", true}}});
        // Appended after the mark's action, so the mark comes first in the list. The marks live
        // under /Hits and not under the chain, so they can still be seen once the chain is hidden.
        if (layout.retires && k == layout.checkpoints)
            actions.push_back({{"target", root}, {"op", "SetActive"}, {"arg", false}});
        list.push_back({{"waypointName", name}, {"waypoint", root + "/" + name + "#Waypoint"}, {"waypointEvent", actions}});
        checkpoints.push_back({{"name", name},
                               {"active", false},
                               {"position", {0, 0, 40 * k}},
                               {"components", Json::array({{{"type", "BoxCollider"},
                                                            {"isTrigger", true},
                                                            {"size", {10, 4, 2}}},
                                                           {{"type", "Waypoint"},
                                                            {"radius", layout.radius},
                                                            {"waypointNumber", k},
                                                            {"waypointController", root + "#WaypointController"}}})}});
        // Starts inactive, so an active mark means that the checkpoint's action list ran.
        hits.push_back({{"name", std::to_string(k)}, {"active", false}});
    }
    controller["waypointList"] = list;
    controller["TotalWaypoints"] = layout.checkpoints;
    return {{"name", layout.name},
            {"active", layout.shown},
            {"position", {200 * index, 0, 0}},
            {"components", Json::array({{{"type", "AudioSource"}}, controller})},
            {"children", checkpoints},
            {"hitsHolder", hits}};
}

// A file that cannot be opened yields an empty string, which Json::parse in loadStory then rejects
// with an exception.
std::string readFixture(const std::string& name) {
    std::ifstream f(std::string(CITYDRIVE_TEST_FIXTURES) + "/missions/" + name);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

std::vector<ChainLayout> storyChains() {
    // Indexed by mission number minus one: mission 3 has counts[2] = 4 checkpoints.
    const int counts[10] = {11, 5, 4, 8, 20, 2, 2, 2, 2, 22};
    std::vector<ChainLayout> out;
    for (int n = 1; n <= 10; ++n) out.push_back({"Chain" + std::to_string(n), counts[n - 1], n});
    return out;
}

void MissionTest::loadStory(const std::vector<ChainLayout>& chains, bool raceClock) {
    Json scene = Json::parse(readFixture("Story.json"));
    Json hitsRoot = {{"name", "Hits"}, {"children", Json::array()}};
    for (std::size_t i = 0; i < chains.size(); ++i) {
        Json chainJson = chainObject(chains[i], static_cast<int>(i) + 1);
        hitsRoot["children"].push_back({{"name", chains[i].name}, {"children", chainJson["hitsHolder"]}});
        // Must come after the marks have been copied into hitsRoot and before the chain joins the
        // scene.
        chainJson.erase("hitsHolder");
        scene["objects"].push_back(chainJson);
    }
    // The start point and the time limit refer to the ten story chains; stand-ins fill gaps.
    for (int n = 1; n <= 10; ++n) {
        const std::string name = "Chain" + std::to_string(n);
        if (std::none_of(chains.begin(), chains.end(), [&](const ChainLayout& c) { return c.name == name; }))
            scene["objects"].push_back({{"name", name}, {"active", false}});
    }
    scene["objects"].push_back(hitsRoot);
    // Placed well behind the first checkpoint, which is at z = 40. A chain refers to this object
    // only if its layout sets withPlayer.
    scene["objects"].push_back({{"name", "Player"}, {"position", {0, 0, -500}}});
    if (raceClock)
        scene["objects"].push_back({{"name", "RaceClock"},
                                    {"components", Json::array({{{"type", "CheckPointTimer"},
                                                                 {"timeText", "/UI/RaceTexts/Clock#RichText"},
                                                                 {"completeTimeText", "/UI/RaceTexts/Complete#RichText"},
                                                                 {"bestTimeText", "/UI/RaceTexts/Best#RichText"}}})}});
    loadSceneText(scene.dump(), "Story");
}

// The ASSERT macros return from this function only, so after a failed lookup the failure is
// recorded but the calling test runs on.
void MissionTest::call(const std::string& path, const std::string& type, const std::string& op) {
    GameObject* g = at(path);
    ASSERT_NE(g, nullptr) << path;
    Component* c = g->getComponent(type);
    ASSERT_NE(c, nullptr) << path << "#" << type;
    const OpInfo* info = c->typeInfo()->op(op);
    ASSERT_NE(info, nullptr) << type << " has no operation " << op;
    info->call(*c, OpArg{});
}

WaypointController& MissionTest::chain(const std::string& name) {
    auto* c = at("/" + name)->getComponent<WaypointController>();
    if (!c) throw std::runtime_error("no chain " + name);
    return *c;
}

// Drives the controller directly, without moving a body into the checkpoint's trigger. The number
// is passed on as given, so the caller has to name the checkpoints in the order the test needs.
void MissionTest::reach(const std::string& chainName, int waypointNumber) {
    WaypointController& c = chain(chainName);
    c.WaypointEvent(waypointNumber);
    c.ChangeTarget();
}

std::vector<std::string> MissionTest::clipsOn(const std::string& path) {
    std::vector<std::string> out;
    // Keeps the order of the played list and compares the whole path, so sounds on child objects
    // are left out.
    for (const PlayedSound& s : AudioSource::played())
        if (s.objectPath == path) out.push_back(s.clip);
    return out;
}

int MissionTest::logCount(const std::string& line) {
    int n = 0;
    for (const std::string& l : Log::lines())
        if (l == line) ++n;
    return n;
}

} // namespace citydrive::test
