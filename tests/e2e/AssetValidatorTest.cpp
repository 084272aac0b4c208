// The asset validator CI runs over assets/: it passes the real assets and names each broken
// file in a folder of broken ones (a template that contains itself, an object outside the
// world, a scene that is not JSON, a scene whose template is broken).
#include "support/TestWorld.h"

#include <cstdio>
#include <fstream>
#include <gmock/gmock.h>
#include <sys/wait.h>

using namespace citydrive::test;
using ::testing::HasSubstr;

namespace {

RunResult validate(const std::string& assets) {
    const std::string command = std::string(CITYDRIVE_VALIDATOR) + " --assets '" + assets + "' 2>&1";
    RunResult r;
    FILE* p = popen(command.c_str(), "r");
    char buf[4096];
    while (p && std::fgets(buf, sizeof buf, p)) r.out += buf;
    const int status = p ? pclose(p) : -1;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(AssetValidator, PassesTheGamesAssets) {
    const RunResult r = validate(CITYDRIVE_ASSET_DIR);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_THAT(r.out, HasSubstr("ok   scene City"));
    EXPECT_THAT(r.out, HasSubstr(" 0 failed"));
}

TEST(AssetValidator, NamesEveryBrokenFile) {
    TempDir assets;
    std::filesystem::create_directories(assets.path() / "scenes");
    std::filesystem::create_directories(assets.path() / "templates");
    const auto put = [&](const std::string& rel, const std::string& text) {
        std::ofstream(assets.path() / rel) << text;
    };
    put("templates/Loop.json", R"({"object": {"name": "Loop", "children": [{"template": "Loop"}]}})");
    put("templates/Fine.json", R"({"object": {"name": "Fine"}})");
    put("scenes/Far.json",
        R"({"objects": [{"name": "Tower", "children": [{"name": "Top", "position": [30000, 0, 0]}]}]})");
    put("scenes/Garbled.json", R"({"objects": [)");
    put("scenes/UsesLoop.json", R"({"objects": [{"template": "Loop"}]})");
    put("scenes/Good.json", R"({"objects": [{"template": "Fine"}]})");
    const RunResult r = validate(assets.path().string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_THAT(r.out, HasSubstr("FAIL template Loop"));
    EXPECT_THAT(r.out, HasSubstr(R"(contains itself: "Loop" -> "Loop")"));
    EXPECT_THAT(r.out, HasSubstr("ok   template Fine"));
    EXPECT_THAT(r.out, HasSubstr("FAIL scene Far"));
    EXPECT_THAT(r.out, HasSubstr("/Tower/Top at (30000"));
    EXPECT_THAT(r.out, HasSubstr("FAIL scene Garbled"));
    EXPECT_THAT(r.out, HasSubstr("FAIL scene UsesLoop"));
    EXPECT_THAT(r.out, HasSubstr("ok   scene Good"));
    EXPECT_THAT(r.out, HasSubstr("2 passed, 4 failed"));
}

} // namespace
