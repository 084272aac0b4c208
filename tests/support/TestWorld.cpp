#include "support/TestWorld.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/Boot.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"

namespace citydrive::test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "citydrive-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    path_ = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void WorldTest::SetUp() {
    registerAllTypes();
    Prefs::store().close();
    Engine::resetAll();
    Prefs::store().open(dataDir.path());
}

void WorldTest::TearDown() {
    Engine::resetAll();
    Prefs::store().close();
}

void WorldTest::step(int frames) {
    for (int i = 0; i < frames; ++i) FrameLoop::runFrame(kFrame);
}

void WorldTest::stepSeconds(double seconds) {
    const double until = Time::time() + seconds - 1e-6;
    while (Time::time() < until) FrameLoop::runFrame(kFrame);
}

void WorldTest::loadScene(const std::string& name) {
    ASSERT_TRUE(SceneManager::loadSceneNow(name)) << "scene " << name << " did not load";
    step(1);
}

void WorldTest::loadSceneText(const std::string& json, const std::string& name) {
    try {
        World::replaceActiveScene(SceneLoader::loadText(name, name + ".json", json));
    } catch (const SceneError& e) {
        FAIL() << e.what();
    }
}

GameObject* WorldTest::at(const std::string& path) {
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
}

std::string gameBinary() { return CITYDRIVE_BINARY; }

namespace {
std::string slurp(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}
} // namespace

RunResult runGame(const std::vector<std::string>& args, const std::string& workDir) {
    return runProgram(gameBinary(), args, workDir);
}

RunResult runProgram(const std::string& binary, const std::vector<std::string>& args, const std::string& workDir) {
    TempDir io;
    const std::string outPath = (io.path() / "out").string(), errPath = (io.path() / "err").string();
    RunResult r;
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(workDir.c_str()) != 0) _exit(127);
        if (!freopen(outPath.c_str(), "w", stdout) || !freopen(errPath.c_str(), "w", stderr)) _exit(127);
        std::vector<char*> argv;
        std::string bin = binary;
        argv.push_back(bin.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(bin.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(outPath);
    r.err = slurp(errPath);
    return r;
}

} // namespace citydrive::test
