// The reset for tests (Engine::resetAll) puts every process-wide value of the engine back to
// its state at start, so that no test sees what an earlier one changed.
#include <gmock/gmock.h>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Canvas.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Changes one process-wide value at a time, checks that the change shows, resets the engine and
// checks that the value is back. Each row of the table pairs a change with a test for the start
// state, which compares either with a fixed default or with a value recorded after a first reset.
// The silent output does nothing when called; it is there to be set and then found gone.
struct SilentOutput : AudioOutput {
    void play(AudioSource&, const AudioClip&, bool, float) override {}
    void stop(AudioSource&) override {}
    void update(AudioSource&) override {}
    void setListenerPaused(bool) override {}
};

class EngineReset : public WorldTest {};

TEST_F(EngineReset, PutsEveryProcessWideValueBackToItsStateAtStart) {
    // Comes before anything is recorded, so that the values below are those of the start and not
    // what an earlier test left behind.
    Engine::resetAll();
    std::vector<int> draws;
    // The first eight numbers after a reset identify the random sequence. Drawing moves the source
    // on, so they have to be taken straight after it.
    for (int i = 0; i < 8; ++i) draws.push_back(Random::range(0, 1000000));
    const auto assets = Assets::root();
    const Vec3 gravity = Physics::gravity();
    const int quality = QualitySettings::level();
    // Declared outside the table so that it outlives the row that sets it; the reset in that row's
    // turn takes the pointer out again before the test ends.
    SilentOutput output;

    struct Case {
        const char* value;
        std::function<void()> change;
        std::function<bool()> isBack;
    };
    const Case cases[] = {
        {"the screen size", [] { Canvas::setScreenSize({800, 480}); },
         [] { return Canvas::screenSize() == Vec2(1280, 720); }},
        {"the random source", [] { Random::seed(99); },
         [&] {
             // This check draws numbers itself, so it holds only straight after a reset. Its first
             // call, after seeding with 99, also uses some up, which the reset has to undo as
             // well.
             for (int d : draws)
                 if (Random::range(0, 1000000) != d) return false;
             return true;
         }},
        {"the assets folder", [] { Assets::setRoot("/nowhere"); }, [&] { return Assets::root() == assets; }},
        {"the audio output", [&] { AudioSource::setOutput(&output); }, [] { return AudioSource::output() == nullptr; }},
        {"the time scale", [] { Time::setTimeScale(0.25f); }, [] { return Time::timeScale() == 1.0f; }},
        {"a pause of game time", [] { Time::pauseGameTime(); }, [] { return !Time::gameTimePaused(); }},
        {"a pause of the listener", [] { AudioListener::pause(); }, [] { return !AudioListener::paused(); }},
        {"the graphics quality", [] { QualitySettings::setLevel(0); }, [&] { return QualitySettings::level() == quality; }},
        {"a quit request", [] { Application::quit(); }, [] { return !Application::quitRequested(); }},
        {"a key held down", [] { Input::setKey(KeyCode::Space, true); }, [] { return !Input::getKey(KeyCode::Space); }},
        {"gravity", [] { Physics::setGravity({0, -1, 0}); }, [&] { return Physics::gravity() == gravity; }},
        {"the log's capacity",
         [] {
             Log::setCapacity(2);
             Log::info("dropped soon");
         },
         [] {
             // With the capacity still at 2, five new lines cannot all be kept and the count is
             // not 5. After the reset it is exactly 5 only if the log was emptied as well.
             for (int i = 0; i < 5; ++i) Log::info("line");
             return Log::lines().size() == 5 && !Log::contains("dropped soon");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        c.change();
        // Without this, a change that had no effect would pass the check after the reset and prove
        // nothing.
        EXPECT_FALSE(c.isBack()) << "the change shows";
        Engine::resetAll();
        EXPECT_TRUE(c.isBack());
    }
}

} // namespace
