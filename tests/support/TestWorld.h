#pragma once
// Test fixtures: a fresh engine and save store per test, frames stepped at a fixed time.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/GameObject.h"

namespace citydrive::test {

// A fresh folder under /tmp, removed when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

constexpr float kFrame = 1.0f / 60.0f;

// Every test starts from a fresh process state: empty world, time 0, no input, no log, an
// empty save store in its own folder, all component types registered.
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

    TempDir dataDir;
};

// Path of the built game binary, and a helper that runs it.
std::string gameBinary();
struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};
RunResult runGame(const std::vector<std::string>& args, const std::string& workDir = "/tmp");
// Runs any program to its end (the test binaries run themselves this way).
RunResult runProgram(const std::string& binary, const std::vector<std::string>& args,
                     const std::string& workDir = "/tmp");

} // namespace citydrive::test
