#pragma once
// Test fixtures: a fresh engine and save store per test, frames stepped at a fixed time.
#include <gtest/gtest.h>

#include <string>

#include "engine/GameObject.h"
#include "support/Process.h"
#include "support/TestTypes.h"

namespace citydrive::test {

constexpr float kFrame = 1.0f / 60.0f;

// Every test starts from a fresh process state: empty world, time 0, no input, no log, an
// empty save store in its own folder, the component types of the layer under test registered.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs frames of 1/60 s.
    static void step(int frames = 1);
    // Runs frames until `seconds` of game time have passed.
    static void stepSeconds(double seconds);
    // Loads a real scene from assets/scenes and runs its first frame.
    static void loadScene(const std::string& name);
    // Loads scene JSON text as the active scene (no frame run). Fails the test on error.
    static void loadSceneText(const std::string& json, const std::string& name = "Fixture");
    static GameObject* at(const std::string& path);
    // Clicks the button at the path as a player does; fails the test when the button is
    // missing, hidden or refuses the click. Runs no frame.
    static void click(const std::string& path);
    // What the label at the path shows (a Text or a RichText), or a marker saying why none.
    static std::string textAt(const std::string& path);
    // Whether an object is at the path and active in the hierarchy.
    static bool shown(const std::string& path);

    TempDir dataDir;
};

} // namespace citydrive::test
