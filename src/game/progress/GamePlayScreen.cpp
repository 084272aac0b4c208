/*
 * Drives the gameplay scene's readouts, windows and buttons from saved preferences, the observed
 * car and the hosted leaderboard. Start reads the stored mode and distance and sets the scene up;
 * update then handles the back key, the readouts, the trip count and the leaderboard rows, in that
 * order. The window buttons switch a window object first and then let followWindows derive the
 * pause from what is open, so those objects' active flags are the record of open windows. Trip
 * distance lives in memory until saveDistance moves the new part into the preferences.
 */
#include "game/progress/GamePlayScreen.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/missions/CheckPointTimer.h"
#include "game/missions/MissionObjects.h"
#include "game/progress/GamePause.h"
#include "game/progress/LeaderboardRows.h"
#include "game/state/SavedKeys.h"
#include "packages/input/TouchInput.h"

namespace citydrive {
namespace {
// The colour of the chosen quality button; the others take the platform's grey.
const Color kChosenQuality{36 / 255.0f, 115 / 255.0f, 181 / 255.0f, 1};
const Color kGrey{0.5f, 0.5f, 0.5f, 1};
constexpr std::size_t kRows = 5;
// The gamepad's start button (the platform's input devices press it).
constexpr KeyCode kStartButton = KeyCode::JoystickButton7;

// A window reference that is not set counts as closed, so the back key goes on to the next choice.
bool shown(const Ref<GameObject>& g) { return g && g->activeSelf(); }
} // namespace

void GamePlayScreen::describe(TypeBuilder<GamePlayScreen>& t) {
    using G = GamePlayScreen;
    t.field("gearDirection", &G::gearDirection)
        .field("speed", &G::speed)
        .field("vt", &G::vt)
        .field("gear", &G::gear)
        .field("totalKm", &G::totalKm)
        .field("settingWindown", &G::settingWindown)
        .field("pauseWindown", &G::pauseWindown)
        .field("totalDistance", &G::totalDistance)
        .field("mode3", &G::mode3)
        .field("mode2", &G::mode2)
        .field("mode1", &G::mode1)
        .field("dl", &G::dl)
        .field("gobalName", &G::gobalName)
        .field("gobalRankingTextHeader", &G::gobalRankingTextHeader)
        .field("gobalWindow", &G::gobalWindow)
        .field("ConnectionErrorPart2Gobal", &G::ConnectionErrorPart2Gobal)
        .field("pointModeTimer", &G::pointModeTimer)
        .field("totalDistanceReal", &G::totalDistanceReal)
        .field("databaseKilomaterSave", &G::databaseKilomaterSave)
        .field("carArrowController", &G::carArrowController)
        .field("carStreeingController", &G::carStreeingController)
        .field("controllerButton_Sprite", &G::controllerButton_Sprite)
        .field("controllerStreeing_Sprite", &G::controllerStreeing_Sprite)
        .field("controllerButton", &G::controllerButton)
        .field("controllerStreeing", &G::controllerStreeing)
        .field("graphicsButtons", &G::graphicsButtons)
        .field("audioSource", &G::audioSource)
        .field("click", &G::click)
        .field("homeIndicater", &G::homeIndicater)
        .field("bestTimerTab", &G::bestTimerTab)
        .field("bestTimerTextTab", &G::bestTimerTextTab)
        .op("OpenSettingWindow", &G::OpenSettingWindow)
        .op("OpenPauseWindow", &G::OpenPauseWindow)
        .op("ClosePauseWindow", &G::ClosePauseWindow)
        .op("CloseSettingWindow", &G::CloseSettingWindow)
        .op("Quailtys", &G::Quailtys)
        .op("LowQuailty", &G::LowQuailty)
        .op("HighQuailty", &G::HighQuailty)
        .op("BestQuailty", &G::BestQuailty)
        .op("GoToMainMenu", &G::GoToMainMenu)
        .op("RestartGame", &G::RestartGame)
        .op("ShowLeaderBoadCalculation", &G::ShowLeaderBoadCalculation)
        .op("ShowLeaderBoad", &G::ShowLeaderBoad)
        .op("CarArrowToStreeing", &G::CarArrowToStreeing)
        .op("CarStreeingToArrow", &G::CarStreeingToArrow);
}

// ---------------------------------------------------------------------------- scene start

void GamePlayScreen::start() {
    // Read once here: saveDistance adds to this copy and writes the whole sum back without reading
    // the key again.
    databaseKilomaterSave = Prefs::getFloat(keys::SaveKilomater, 0);
    const int mode = Prefs::getInt(keys::Mode, 0);
    if (mode == 2) {
        if (GameObject* tab = bestTimerTab.get()) tab->setActive(true);
        if (RichText* best = bestTimerTextTab.get()) {
            best->gameObject().setActive(true);
            best->text = missions::floatText(Prefs::getFloat(keys::BestTime1, 0));
        }
        if (GameObject* home = homeIndicater.get()) home->setActive(false);
        if (GameObject* arrow = World::find("Waypoint Arrow")) arrow->setActive(false);
    }
    // A board assigned in the scene wins; the search runs only when there is none, and finding
    // none just leaves the rows untouched.
    if (!dl) dl = World::findObjectOfType<HostedLeaderboard>();
    if (Text* header = gobalRankingTextHeader.get()) header->text = "Name              Minutes";
    applyMode(mode);
    // The settings window opens on the level in use (a software renderer's default differs from
    // a graphics card's, and the player's choice is kept): button n is level n + 1.
    colourQualityButtons(QualitySettings::level() - 1);
}

// Modes 1 and 3 switch off the CheckPointTimer component rather than its object; mode 2 leaves it
// as the scene has it. The order of the setShownAll calls decides for an object listed under two
// modes: one in both mode1 and mode2 ends up shown in mode 1, where mode1 is switched on last, and
// hidden in mode 2, where mode1 is switched off last.
void GamePlayScreen::applyMode(int mode) {
    const auto disableRaceClock = [this] {
        if (GameObject* g = pointModeTimer.get())
            if (auto* timer = g->getComponent<CheckPointTimer>()) timer->setEnabled(false);
    };
    switch (mode) {
    case 1:
        setShownAll(mode2, false);
        setShownAll(mode1, true);
        disableRaceClock();
        break;
    case 2:
        setShownAll(mode2, true);
        setShownAll(mode1, false);
        break;
    case 3:
        setShownAll(mode2, false);
        setShownAll(mode1, false);
        setShownAll(mode3, true);
        disableRaceClock();
        if (GameObject* home = homeIndicater.get()) home->setActive(false);
        break;
    default:
        break; // no mode stored: the scene stays as it was made
    }
}

void GamePlayScreen::setShownAll(const std::vector<Ref<GameObject>>& objects, bool on) {
    for (const auto& o : objects)
        if (GameObject* g = o.get()) g->setActive(on);
}

// ---------------------------------------------------------------------------- every frame

std::string GamePlayScreen::speedText(float v) { return fmt::format("{:>5}", std::lround(std::fabs(v) * 3.6f)); }

std::string GamePlayScreen::gearText(int g) { return fmt::format("Gear : {:>2}", g); }

void GamePlayScreen::update() {
    if (TouchInput::backKeyDown() || TouchInput::getKeyDown(kStartButton)) {
        // Back closes what is open, settings first; with nothing open it pauses.
        if (shown(settingWindown))
            CloseSettingWindow();
        else if (shown(pauseWindown))
            ClosePauseWindow();
        else
            OpenPauseWindow();
    }
    const float v = vt ? vt->speed() : 0.0f;
    if (Text* s = speed.get()) s->text = speedText(v);
    const int g = vt ? vt->gear() : 0;
    // In reverse only the direction label changes; the gear label keeps the text of the last gear
    // from 0 up.
    if (g < 0) {
        if (RichText* d = gearDirection.get()) d->text = "R";
    } else {
        if (RichText* d = gearDirection.get()) d->text = "N";
        if (RichText* gl = gear.get()) gl->text = gearText(g);
    }
    // Only frames of running game time count: a paused car keeps its speed reading.
    if (Time::deltaTime() > 0) totalDistance += std::fabs(v) * 3.6f / 60.0f;
    // At 20 m/s a frame adds 72 / 60 = 1.2, so 1000 such frames bring totalDistance to 1200 and
    // the label to 1.2. The sum is per frame, not per second.
    totalDistanceReal = totalDistance / 1000.0f;
    if (RichText* km = totalKm.get()) km->text = fmt::format("{:.1f}", totalDistanceReal);
    ShowLeaderBoadCalculation();
}

// Called each frame by update and also registered as an operation, so it has to cope with a board
// that is absent or has no list yet: the labels then keep their text.
void GamePlayScreen::ShowLeaderBoadCalculation() {
    const HostedLeaderboard* board = dl.get();
    const std::vector<LeaderboardEntry>* entries = board ? board->entriesLowToHigh() : nullptr;
    if (!entries) return;
    const std::string player = Prefs::getString(keys::PlayerName, "");
    // Filled as far as there are entries and labels, at most five; rows beyond keep their text.
    const std::size_t rows = std::min({kRows, entries->size(), gobalName.size()});
    // Compared before the stored version is overwritten on the next line; the other way round no
    // list would ever count as new.
    const bool newList = board->version() != rowsVersion_;
    rowsVersion_ = board->version();
    for (std::size_t r = 0; r < rows; ++r) {
        const LeaderboardEntry& e = (*entries)[r];
        if (Text* label = gobalName[r].get()) label->text = leaderboard_rows::gameplayRow(e);
        // Said once per list the client takes, not at every frame.
        if (newList && leaderboard_rows::isPlayers(e, player))
            Log::info("You Ranking in worldwide is" + std::to_string(r + 1));
    }
}

// ---------------------------------------------------------------------------- buttons

void GamePlayScreen::playClick() {
    if (AudioSource* a = audioSource.get(); a && click) a->playOneShot(click);
}

void GamePlayScreen::saveDistance() {
    // Only what was driven since the last save: the trip itself is not reset.
    databaseKilomaterSave += totalDistanceReal - savedTrip_;
    // With 10 saved and a trip of 1.5 the first save writes 11.5; at a trip of 2 the next adds 0.5
    // and writes 12. Without this mark the second save would add the whole 2.
    savedTrip_ = totalDistanceReal;
    Prefs::setFloat(keys::SaveKilomater, databaseKilomaterSave);
}

// Works from what is shown now, not from which button was pressed, so closing the settings over an
// open pause window does not set the game running again.
void GamePlayScreen::followWindows() {
    if (shown(pauseWindown) || shown(settingWindown)) {
        if (!GamePause::paused()) {
            GamePause::pause();
            // Set only when this screen did the pausing: a pause made elsewhere is then not ended
            // by closing a window here.
            pausedByUs_ = true;
        }
    } else if (pausedByUs_) {
        GamePause::resume();
        pausedByUs_ = false;
    }
}

void GamePlayScreen::OpenSettingWindow() {
    playClick();
    if (GameObject* w = settingWindown.get()) w->setActive(true);
    saveDistance();
    followWindows();
}

void GamePlayScreen::OpenPauseWindow() {
    playClick();
    if (GameObject* w = pauseWindown.get()) w->setActive(true);
    saveDistance();
    followWindows();
}

void GamePlayScreen::ClosePauseWindow() {
    // Hidden first so that followWindows no longer sees it; the game resumes only if the settings
    // window is closed too.
    if (GameObject* w = pauseWindown.get()) w->setActive(false);
    playClick();
    followWindows();
}

void GamePlayScreen::CloseSettingWindow() {
    if (GameObject* w = settingWindown.get()) w->setActive(false);
    playClick();
    followWindows();
}

void GamePlayScreen::Quailtys(int number) {
    playClick();
    // Button numbers 0 to 3 map to levels 1 to 4, the reverse of the level - 1 used in start.
    // Another number changes no level but still recolours the buttons.
    if (number >= 0 && number <= 3) QualitySettings::setLevel(number + 1);
    colourQualityButtons(number);
}

// An entry without an object or an Image is passed over but keeps its index. The comparison is
// made in signed int so that -1, which start passes for level 0, matches no button.
void GamePlayScreen::colourQualityButtons(int chosen) {
    for (std::size_t i = 0; i < graphicsButtons.size(); ++i) {
        GameObject* g = graphicsButtons[i].get();
        Image* image = g ? g->getComponent<Image>() : nullptr;
        if (image) image->color = static_cast<int>(i) == chosen ? kChosenQuality : kGrey;
    }
}

void GamePlayScreen::LowQuailty() { QualitySettings::setLevel(1); }
void GamePlayScreen::HighQuailty() { QualitySettings::setLevel(2); }
void GamePlayScreen::BestQuailty() { QualitySettings::setLevel(3); }

void GamePlayScreen::GoToMainMenu() {
    playClick();
    SceneManager::loadScene("MainMenu");
    // Without this save the distance driven since the last window was opened would be missing from
    // the stored total.
    saveDistance();
    // The next scene starts with time running.
    if (pausedByUs_) {
        GamePause::resume();
        // Cleared so that onDestroy does not resume a second time and lift a pause made elsewhere
        // by then.
        pausedByUs_ = false;
    }
}

void GamePlayScreen::RestartGame() {
    playClick();
    SceneManager::loadScene(SceneManager::activeSceneName());
    saveDistance();
    // As in GoToMainMenu, a pause that this screen did not make is left alone.
    if (pausedByUs_) {
        GamePause::resume();
        pausedByUs_ = false;
    }
}

void GamePlayScreen::ShowLeaderBoad() {
    // Reachable: the device has a network and the leaderboard's last reply was good. No
    // address, no network, an error, a timeout or a malformed reply all show the same window.
    const bool reachable =
        Application::internetReachability() != NetworkReachability::NotReachable && dl && dl->ready();
    // One of the two windows is opened, never both. followWindows looks at neither, so opening one
    // does not pause the game.
    if (GameObject* w = (reachable ? gobalWindow : ConnectionErrorPart2Gobal).get()) w->setActive(true);
}

void GamePlayScreen::showSteeringStyle(bool wheel) {
    playClick();
    if (GameObject* a = carArrowController.get()) a->setActive(!wheel);
    if (GameObject* s = carStreeingController.get()) s->setActive(wheel);
    const auto showSprite = [](const Ref<Button>& button, const std::vector<std::string>& sprites, std::size_t entry) {
        Button* b = button.get();
        Image* image = b ? b->getComponent<Image>() : nullptr;
        if (image && entry < sprites.size()) image->sprite = sprites[entry];
    };
    // The two sprite lists are read in opposite order: with the wheel on, controllerButton takes
    // entry 0 and controllerStreeing entry 1; with the arrows on it is 1 and 0.
    showSprite(controllerButton, controllerButton_Sprite, wheel ? 0 : 1);
    showSprite(controllerStreeing, controllerStreeing_Sprite, wheel ? 1 : 0);
}

void GamePlayScreen::CarArrowToStreeing() { showSteeringStyle(true); }
void GamePlayScreen::CarStreeingToArrow() { showSteeringStyle(false); }

void GamePlayScreen::onDestroy() {
    // Leaving the scene by any way resumes a pause this screen made.
    if (pausedByUs_) GamePause::resume();
}

} // namespace citydrive
