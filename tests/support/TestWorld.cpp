/*
 * Sets up and clears the engine's global state around each test, and gives tests helpers to step
 * frames, load scenes and inspect or click objects by path. The state is static, so the helpers
 * can be static too. Those that look at objects go through `at`.
 */
#include "support/TestWorld.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/SceneLoader.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace citydrive::test {

void WorldTest::SetUp() {
    registerTestTypes();
    // A test plays without a player, as a headless run does (a full-screen ad plays to its end).
    Application::setHeadless(true);
    Physics::install();
    Prefs::store().close();
    Engine::resetAll();
    // The store opens last, on this fixture's own folder; TearDown closes it before the `dataDir`
    // member is destroyed and the folder removed.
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
    // The small slack absorbs rounding in the summed frame times: for 0.05 s, a clock a hair short
    // after three frames doesn't cause a fourth.
    const double until = Time::time() + seconds - 1e-6;
    while (Time::time() < until) FrameLoop::runFrame(kFrame);
}

void WorldTest::loadScene(const std::string& name) {
    // A failed ASSERT returns from this helper only, skipping the frame; the calling test carries
    // on unless it checks for the failure.
    ASSERT_TRUE(SceneManager::loadSceneNow(name)) << "scene " << name << " did not load";
    step(1);
}

void WorldTest::loadSceneText(const std::string& json, const std::string& name) {
    try {
        // When loadText throws, the replacement is never reached and the active scene stays as it
        // was.
        World::replaceActiveScene(SceneLoader::loadText(name, name + ".json", json));
    } catch (const SceneError& e) {
        FAIL() << e.what();
    }
}

GameObject* WorldTest::at(const std::string& path) {
    // The active scene wins when both scenes have an object at the path.
    if (GameObject* g = World::activeScene().findPath(path)) return g;
    return World::persistentScene().findPath(path);
}

void WorldTest::click(const std::string& path) {
    GameObject* g = at(path);
    ASSERT_NE(g, nullptr) << path;
    ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
    auto* b = g->getComponent<Button>();
    ASSERT_NE(b, nullptr) << path;
    ASSERT_TRUE(b->click()) << path;
}

std::string WorldTest::textAt(const std::string& path) {
    GameObject* g = at(path);
    // Returns a marker instead of failing, so a text comparison in the test prints the reason.
    if (!g) return "<missing " + path + ">";
    if (auto* t = g->getComponent<Text>()) return t->text;
    if (auto* r = g->getComponent<RichText>()) return r->text;
    return "<no label>";
}

bool WorldTest::shown(const std::string& path) {
    GameObject* g = at(path);
    return g && g->activeInHierarchy();
}

} // namespace citydrive::test
