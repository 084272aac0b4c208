// The menus on the real scene files: what the main menu shows from the saved progress, the
// back key on every menu, the profile and exit windows, and the mode buttons' loading screen.
#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/FrameLoop.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/menus/BackgroundButtonSound.h"
#include "game/menus/LoadingScreenManager.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class Menus : public WorldTest {
protected:
    // The key is down for exactly one frame. The release is only set here, so the game sees it on
    // the next step.
    static void pressKey(KeyCode k) {
        Input::setKey(k, true);
        step(1);
        Input::setKey(k, false);
    }
    // Reads each child's own switch rather than whether it is visible, so a holder that is itself
    // hidden still tells which of its cars is chosen. The result follows the order of the
    // children.
    static std::vector<bool> shown(const std::string& holder) {
        std::vector<bool> out;
        Transform& t = at(holder)->transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) out.push_back(t.child(i)->gameObject().activeSelf());
        return out;
    }
};

TEST_F(Menus, FreshInstallShowsNoProgressAndCarZero) {
    loadScene("MainMenu");
    EXPECT_EQ(textAt("/Canvas/MainPage/ProgressPanel/Progress"), "0/10");
    EXPECT_EQ(textAt("/Canvas/MainPage/DistancePanel/TotalKm"), "0.0 KM");
    EXPECT_EQ(shown("/Cars"), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Application::targetFrameRate(), 60);
}

TEST_F(Menus, MainMenuShowsTheSavedProgressAndTheSelectedCarInBothHolders) {
    // The progress is shown as stored, not capped at ten, and the distance is rounded to one
    // decimal. CarSelected counts from zero, so 3 switches on the fourth car.
    Prefs::setInt("WhichLevel", 11);
    Prefs::setFloat("SaveKilomater", 12.34f);
    Prefs::setInt("CarSelected", 3);
    loadScene("MainMenu");
    EXPECT_EQ(textAt("/Canvas/MainPage/ProgressPanel/Progress"), "11/10");
    EXPECT_EQ(textAt("/Canvas/MainPage/DistancePanel/TotalKm"), "12.3 KM");
    const std::vector<bool> fourth{false, false, false, true, false};
    EXPECT_EQ(shown("/Cars"), fourth);
    EXPECT_EQ(shown("/ProfileCars"), fourth);
}

TEST_F(Menus, BackOnTheMainMenuQuitsAtOnceWithoutTheExitWindow) {
    loadScene("MainMenu");
    // Checked before the key press as well, so that the request seen afterwards can only come from
    // the key.
    EXPECT_FALSE(Application::quitRequested());
    pressKey(KeyCode::Escape);
    EXPECT_TRUE(Application::quitRequested());
    EXPECT_FALSE(at("/Canvas/ExitWindow")->activeSelf());
}

TEST_F(Menus, BackFromModeSelectionAndGarageReturnsToTheMainMenu) {
    for (const char* scene : {"ModeSelection", "Garage"}) {
        loadScene(scene);
        pressKey(KeyCode::Escape);
        EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu") << "back from " << scene;
        // The back key quits on the main menu, so the press that led there must not be taken a
        // second time by the menu it has just opened.
        EXPECT_FALSE(Application::quitRequested()) << "the back key went down on " << scene << " only";
    }
}

TEST_F(Menus, ProfileAndExitWindowsOpenAndCloseWithThePopUpSound) {
    loadScene("MainMenu");
    AudioSource::clearPlayed();
    struct Step {
        const char* button;
        const char* window;
        bool windowShown;
        bool mainPageShown;
        bool carsShown;
    };
    // The steps run in order on one scene, each starting from what the last one left. The profile
    // window replaces the main page and the cars, while the exit window opens over them and leaves
    // both shown.
    const Step steps[] = {
        {"/Canvas/MainPage/ProfileButton", "/Canvas/ProfileWindow", true, false, false},
        {"/Canvas/ProfileWindow/Panel/CloseButton", "/Canvas/ProfileWindow", false, true, true},
        {"/Canvas/MainPage/ExitButton", "/Canvas/ExitWindow", true, true, true},
        {"/Canvas/ExitWindow/Panel/NoButton", "/Canvas/ExitWindow", false, true, true},
    };
    for (const auto& s : steps) {
        // Counted afresh for each click, so the check is for one new sound and not for a running
        // total.
        const auto before = AudioSource::played().size();
        click(s.button);
        EXPECT_EQ(at(s.window)->activeSelf(), s.windowShown) << s.button;
        EXPECT_EQ(at("/Canvas/MainPage")->activeSelf(), s.mainPageShown) << s.button;
        EXPECT_EQ(at("/Cars")->activeSelf(), s.carsShown) << s.button;
        ASSERT_EQ(AudioSource::played().size(), before + 1) << s.button << " plays one sound";
        EXPECT_EQ(AudioSource::played().back().clip, "popup");
    }
    // Opening the exit window and answering no must not have asked to quit; only the yes button
    // does.
    EXPECT_FALSE(Application::quitRequested());
    click("/Canvas/MainPage/ExitButton");
    click("/Canvas/ExitWindow/Panel/YesButton");
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Menus, ModeButtonStoresTheModeAndTheLoadingBarJumpsToFullAtNineTenths) {
    loadScene("ModeSelection");
    click("/Canvas/FirstPanel/CityButton");
    EXPECT_FALSE(at("/Canvas/FirstPanel")->activeSelf());
    EXPECT_TRUE(at("/Canvas/ModePanel")->activeSelf());
    click("/Canvas/ModePanel/CheckpointButton");
    EXPECT_EQ(Prefs::getInt("Mode"), 2);
    EXPECT_TRUE(at("/Canvas/LoadingScreen")->activeInHierarchy());
    EXPECT_FALSE(at("/GarageCar")->activeSelf());

    auto* manager = at("/Manager")->getComponent<LoadingScreenManager>();
    // Sharing ownership keeps the operation readable after the switch to the city, when the
    // manager's scene is no longer the active one.
    std::shared_ptr<AsyncOperation> op = manager->async;
    ASSERT_TRUE(op);
    // What the player sees: the bar and the load's progress at every rendered frame.
    struct Watch : FrameSystem {
        Watch() : FrameSystem(SystemOrder::Render) {}
        // The slider belongs to the menu scene and goes with it. Once the Ref gives null nothing
        // more is recorded, so the last sample is the last frame on which the bar existed.
        Ref<Slider> bar;
        std::shared_ptr<AsyncOperation> op;
        std::vector<std::pair<float, float>> seen; // (progress, bar)
        void render() override {
            if (auto* b = bar.get()) seen.emplace_back(op->progress(), b->value());
        }
    } watch;
    watch.bar = at("/Canvas/LoadingScreen/Bar")->getComponent<Slider>();
    watch.op = op;
    FrameLoop::addSystem(&watch);
    // The limit of 600 frames turns a load that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 600 && SceneManager::activeSceneName() == "ModeSelection"; ++i) step(1);
    // The watch lives on this function's stack and the frame loop holds its address. It has to be
    // removed before the assertions, since a fatal one returns at once.
    FrameLoop::removeSystem(&watch);
    ASSERT_EQ(SceneManager::activeSceneName(), "City");
    // back() needs at least one sample, and the loop below would pass without checking anything on
    // an empty list.
    ASSERT_FALSE(watch.seen.empty());
    // Leaves out the last sample, the one frame on which the bar may be full. Together with the
    // checks after the loop this shows a jump from below 0.9 straight to 1, with no frame in
    // between.
    for (std::size_t i = 0; i + 1 < watch.seen.size(); ++i)
        EXPECT_LT(watch.seen[i].second, 0.9f) << "frame " << i << ": the bar stays below 0.9 while loading";
    EXPECT_EQ(watch.seen.back().first, 0.9f) << "the last frame shown waits at exactly 0.9";
    EXPECT_EQ(watch.seen.back().second, 1.0f) << "and shows a full bar";
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(op->progress(), 1.0f);
}

TEST_F(Menus, ASecondModeButtonEndsTheFirstLoadAndOnlyTheCityItAskedForComes) {
    loadScene("ModeSelection");
    click("/Canvas/FirstPanel/CityButton");
    auto* manager = at("/Manager")->getComponent<LoadingScreenManager>();
    click("/Canvas/ModePanel/StoryButton");
    // Copied now because the second tap puts another operation into manager->async.
    const std::shared_ptr<AsyncOperation> first = manager->async;
    ASSERT_TRUE(first);
    step(1);
    click("/Canvas/ModePanel/FreeRideButton"); // a second tap while the city loads
    const std::shared_ptr<AsyncOperation> second = manager->async;
    ASSERT_NE(first, second);
    // A cancelled load also counts as done, so isDone() alone does not tell that a scene arrived;
    // cancelled() tells the two apart.
    EXPECT_TRUE(first->isDone()) << "the first load is ended, not kept";
    EXPECT_TRUE(first->cancelled());
    for (int i = 0; i < 600 && SceneManager::activeSceneName() == "ModeSelection"; ++i) step(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "City");
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(Prefs::getInt("Mode"), 3);
    // A few more frames after the switch give a leftover load the chance to show itself before the
    // count.
    step(5);
    EXPECT_EQ(SceneManager::backgroundLoads(), 0u) << "no city is left loading behind the one played";
}

TEST_F(Menus, EachMenuOpensWithItsCameraGlidingInAndItsAnimationPlaysTheWhooshOnce) {
    struct Case {
        const char* scene;
        const char* soundEvent;
    };
    for (const Case c : {Case{"MainMenu", "MainMenuSoundEvent"}, Case{"ModeSelection", "SelectionModeSoundEvent"}}) {
        SCOPED_TRACE(c.scene);
        // Cleared before the load, not after it: the whoosh is already in the list when loadScene
        // returns, as the first count below expects.
        AudioSource::clearPlayed();
        loadScene(c.scene);
        GameObject* camera = at("/Main Camera");
        ASSERT_NE(camera, nullptr);
        ASSERT_NE(camera->getComponent(c.soundEvent), nullptr) << "the sound event sits on the animated camera";
        // Goes through the whole list at each call, so the later call would also count a second
        // whoosh. Path and clip must both match, which keeps other sounds out.
        const auto whooshes = [] {
            int n = 0;
            for (const PlayedSound& p : AudioSource::played()) n += p.objectPath == "/Main Camera" && p.clip == "whoosh";
            return n;
        };
        EXPECT_EQ(whooshes(), 1) << "the glide's first frame calls PlayAudio";
        const Vec3 opening = camera->transform().position();
        // Two seconds are allowed for the glide. The third second then has to leave the camera
        // where it was, which a repeating animation would not.
        stepSeconds(2);
        const Vec3 settled = camera->transform().position();
        EXPECT_GT(glm::length(opening - settled), 1.0f) << "the camera came in from farther back";
        stepSeconds(1);
        EXPECT_LT(glm::length(camera->transform().position() - settled), 1e-4f) << "and stays where it came to rest";
        EXPECT_EQ(whooshes(), 1) << "once, not on every pass";
    }
}

// A gameplay scene that cannot be loaded: the loading screen says why and offers the way back,
// instead of a bar that waits for ever. Both ways a load fails: at once (the file is not
// JSON) and part way through building (an object further in is broken).
TEST_F(Menus, ASceneThatFailsToLoadShowsItsErrorOnTheLoadingScreenWithAWayBack) {
    namespace fs = std::filesystem;
    // Kept because each case points the asset root at its own temporary folder and has to find the
    // way back.
    const fs::path real = Assets::root();
    struct Case {
        const char* name;
        std::string city;
        const char* says;
    };
    std::string many;
    // The 300 good objects come before the broken one, so the second case fails when building is
    // well under way and not at the first object.
    for (int i = 0; i < 300; ++i) many += R"({"name": "Fine"}, )";
    const Case cases[] = {
        {"not JSON", "{\"objects\": [", "not valid JSON"},
        {"broken part way", R"({"objects": [)" + many + R"({"name": "Bad", "components": [{"type": "Nope"}]}]})",
         "unknown component type"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir assets;
        // The temporary folder borrows the real templates, sounds and scenes through links, so
        // that the menu works as usual and the city alone is broken.
        for (const char* dir : {"templates", "sounds"}) fs::create_directory_symlink(real / dir, assets.path() / dir);
        fs::create_directories(assets.path() / "scenes");
        // City.json must not be linked: opening the link for writing below would empty the real
        // scene file.
        for (const auto& entry : fs::directory_iterator(real / "scenes"))
            if (entry.path().filename() != "City.json")
                fs::create_symlink(entry.path(), assets.path() / "scenes" / entry.path().filename());
        std::ofstream(assets.path() / "scenes" / "City.json") << c.city;
        Assets::setRoot(assets.path());
        loadScene("ModeSelection");
        SceneManager::setBackgroundBudget(50);
        click("/Canvas/FirstPanel/CityButton");
        click("/Canvas/ModePanel/StoryButton");
        step(30);
        // The root goes back only after the 30 frames in which the load has to fail; any earlier
        // and the load could read the real city. It must be back before the second try further
        // down, which needs that city.
        Assets::setRoot(real);
        EXPECT_EQ(SceneManager::activeSceneName(), "ModeSelection");
        // Asks for the whole chain of parents, so the loading screen itself must still be up
        // around the error.
        EXPECT_TRUE(at("/Canvas/LoadingScreen/Error")->activeInHierarchy());
        EXPECT_THAT(textAt("/Canvas/LoadingScreen/Error/Message"), ::testing::HasSubstr("\"City\" could not be loaded"));
        EXPECT_THAT(textAt("/Canvas/LoadingScreen/Error/Message"), ::testing::HasSubstr(c.says));
        click("/Canvas/LoadingScreen/Error/BackButton");
        step(1);
        // The back button undoes what the mode button did: the loading screen goes, and the mode
        // panel and the car in the garage return.
        EXPECT_FALSE(at("/Canvas/LoadingScreen")->activeSelf());
        EXPECT_TRUE(at("/Canvas/ModePanel")->activeInHierarchy());
        EXPECT_TRUE(at("/GarageCar")->activeSelf());
        // And the player can try again (here: the real city loads).
        click("/Canvas/ModePanel/FreeRideButton");
        for (int i = 0; i < 600 && SceneManager::activeSceneName() == "ModeSelection"; ++i) step(1);
        EXPECT_EQ(SceneManager::activeSceneName(), "City");
    }
}

TEST_F(Menus, ModeSelectionTotalsFollowTheStoreOnTheModePanelOnly) {
    Prefs::setInt("ToatlMoney", 1500);
    // 2.26 has to show as 2.3, so the text is rounded and not cut off.
    Prefs::setFloat("SaveKilomater", 2.26f);
    loadScene("ModeSelection");
    step(1);
    EXPECT_EQ(textAt("/Canvas/FirstPanel/FirstMoney/Value"), "1500");
    EXPECT_EQ(textAt("/Canvas/FirstPanel/FirstDistance/Value"), "2.3 KM");
    // Changing the store after the scene has started separates the two panels: one follows at the
    // next frame, the other keeps what it read. No button is clicked, so the mode panel's text is
    // refreshed without the panel being opened.
    Prefs::setInt("ToatlMoney", 1700);
    step(1);
    EXPECT_EQ(textAt("/Canvas/ModePanel/ModeMoney/Value"), "1700") << "refreshed every frame";
    EXPECT_EQ(textAt("/Canvas/FirstPanel/FirstMoney/Value"), "1500") << "read once at start";
}

TEST_F(Menus, ClickSoundSurvivesSceneChangesOnceAndStillClicksOnReturn) {
    loadScene("MainMenu");
    // Kept as a bare address and only ever compared, which is enough to tell the first object from
    // the copy that the main menu brings when it is entered again.
    auto* first = BackgroundButtonSound::instance.get().get();
    ASSERT_NE(first, nullptr);
    click("/Canvas/MainPage/GarageButton");
    step(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "Garage");
    click("/Canvas/BackButton");
    // One frame more than on the way out, so the second copy has time to be removed before the
    // objects are counted.
    step(2);
    ASSERT_EQ(SceneManager::activeSceneName(), "MainMenu");
    EXPECT_EQ(BackgroundButtonSound::instance.get().get(), first) << "the first one stays registered";
    EXPECT_EQ(World::findObjectsOfType<BackgroundButtonSound>().size(), 1u) << "the new copy is gone";
    // Forgets the sounds of the garage and back buttons, so that a click found below comes from
    // the start button.
    AudioSource::clearPlayed();
    click("/Canvas/MainPage/StartButton");
    bool clicked = false;
    // Other sounds may play along with it, so the whole list is searched instead of its last
    // entry.
    for (const auto& p : AudioSource::played()) clicked |= p.clip == "click";
    EXPECT_TRUE(clicked) << "the start button of the re-entered menu still clicks";
}

} // namespace
