// `citydrive --dump-types`: the game binary prints every component type it registers, with
// fields and operations, the same way every time.
#include <gmock/gmock.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "support/TestWorld.h"

using namespace citydrive::test;
using nlohmann::ordered_json;

namespace {

// Looks types and fields up by name in the JSON the binary prints and compares a few of them with
// fixed expectations. The lookup walks an array in order and returns a pointer into it, or nullptr
// when no name matches, so the parsed dump must outlive every pointer taken from it. Nested data
// is reached step by step: a type, its fields, a list's item, then that item's fields.
const ordered_json* find(const ordered_json& list, const std::string& name) {
    for (const auto& x : list)
        if (x["name"] == name) return &x;
    return nullptr;
}

TEST(TypeDumpOfTheGame, NamesTheGamesTypesInNameOrderWithTheirFieldsAndOperations) {
    const RunResult r = runGame({"--dump-types"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(runGame({"--dump-types"}).out, r.out) << "the same dump every time";
    const ordered_json dump = ordered_json::parse(r.out);
    std::vector<std::string> names;
    for (const auto& t : dump["types"]) names.push_back(t["name"]);
    // Strings compare by character code here, so capitals sort before small letters; two equal
    // names side by side would still count as sorted.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    // A type of every layer: engine, physics, packages, game.
    for (const char* type : {"Button", "WheelCollider", "VehicleController", "GrageManager", "WaypointController"})
        EXPECT_NE(std::find(names.begin(), names.end(), type), names.end()) << type;

    const ordered_json& garage = *find(dump["types"], "GrageManager");
    // Arrays compare element by element, so adding, dropping or reordering an operation fails
    // here.
    EXPECT_EQ(garage["operations"], ordered_json::parse(R"([{"name": "LevelChange", "arg": "string"},
        {"name": "CarChange", "arg": "int"}, {"name": "UnlockCar", "arg": "none"}, {"name": "PlaySound", "arg": "none"},
        {"name": "PlayAlamSound", "arg": "none"}, {"name": "NextCar", "arg": "none"}, {"name": "PreviousCar", "arg": "none"}])"));
    const ordered_json* list = find((*find(dump["types"], "WaypointController"))["fields"], "waypointList");
    ASSERT_NE(list, nullptr);
    // A list field describes its elements under "item", so the checkpoint's fields lie one level
    // deeper than a type's own.
    const ordered_json* checkpoint = find((*list)["item"]["fields"], "waypoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ((*checkpoint)["kind"], "component");
    EXPECT_EQ((*checkpoint)["type"], "Waypoint");
    const ordered_json* preset = find((*find(dump["types"], "VehicleController"))["fields"], "preset");
    ASSERT_NE(preset, nullptr);
    EXPECT_EQ((*preset)["default"], "Compact");
    EXPECT_EQ((*preset)["values"], ordered_json::parse(R"(["Compact", "Coupe", "Sedan", "Muscle", "Super"])"));
}

} // namespace
