#pragma once
// The in-game screen of the gameplay scene. Every frame it shows the observed car's speed and
// gear, counts the distance driven in the game's kilometre unit (the sum over frames of the
// car's |speed| in km/h / 60, shown / 1000) and refreshes a small world-wide leaderboard panel.
// At start it switches on the objects of the stored game mode. Its buttons open and close the
// pause and settings windows (either one open pauses the game: GamePause.h), set the graphics
// quality, switch the car's steering between arrow buttons and a wheel, restart the scene, go
// back to the main menu and open the leaderboard window; Escape (the phone's back key) and
// the gamepad's start button open the pause window too, or close what is open.
//
// The distance is added to the saved total "SaveKilomater" when the pause, settings, restart or
// main-menu button is pressed: each save adds only what was driven since the save before it,
// so opening the pause window twice does not count the trip twice. Frames in which game time
// stands still (paused) count no distance.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "packages/car/VehicleTelemetry.h"
#include "packages/leaderboard/HostedLeaderboard.h"

namespace citydrive {

class GamePlayScreen : public Component {
public:
    CITYDRIVE_COMPONENT(GamePlayScreen);
    Ref<RichText> gearDirection;
    Ref<Text> speed;
    Ref<VehicleTelemetry> vt;
    Ref<RichText> gear;
    Ref<RichText> totalKm;
    Ref<GameObject> settingWindown, pauseWindown;
    float totalDistance = 0;
    std::vector<Ref<GameObject>> mode3, mode2, mode1;
    Ref<HostedLeaderboard> dl;
    std::vector<Ref<Text>> gobalName;
    Ref<Text> gobalRankingTextHeader;
    Ref<GameObject> gobalWindow, ConnectionErrorPart2Gobal;
    Ref<GameObject> pointModeTimer;
    float totalDistanceReal = 0;
    float databaseKilomaterSave = 0;
    Ref<GameObject> carArrowController, carStreeingController;
    std::vector<std::string> controllerButton_Sprite, controllerStreeing_Sprite;
    Ref<Button> controllerButton, controllerStreeing;
    std::vector<Ref<GameObject>> graphicsButtons;
    Ref<AudioSource> audioSource;
    AudioClipPtr click;
    Ref<GameObject> homeIndicater;
    Ref<GameObject> bestTimerTab;
    Ref<RichText> bestTimerTextTab;

    void OpenSettingWindow();
    void OpenPauseWindow();
    void ClosePauseWindow();
    void CloseSettingWindow();
    void Quailtys(int number);
    void LowQuailty();
    void HighQuailty();
    void BestQuailty();
    void GoToMainMenu();
    void RestartGame();
    void ShowLeaderBoadCalculation();
    void ShowLeaderBoad();
    void CarArrowToStreeing();
    void CarStreeingToArrow();

    // The readouts' texts, as shown: speed in km/h right-aligned in five characters, and the
    // gear label for a forward gear.
    static std::string speedText(float metresPerSecond);
    static std::string gearText(int gear);

    // The part of the trip not yet in the saved total.
    float unsavedDistance() const { return totalDistanceReal - savedTrip_; }

    static void describe(TypeBuilder<GamePlayScreen>& t);

protected:
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void playClick();
    void saveDistance();
    void applyMode(int mode);
    // The quality button at `chosen` takes the chosen colour, the others grey (none is chosen
    // when `chosen` is no button's).
    void colourQualityButtons(int chosen);
    // Pauses while the pause or the settings window is open, resumes when neither is.
    void followWindows();
    static void setShownAll(const std::vector<Ref<GameObject>>& objects, bool shown);
    void showSteeringStyle(bool wheel);

    float savedTrip_ = 0; // of totalDistanceReal, already added to the saved total
    bool pausedByUs_ = false;
    int rowsVersion_ = -1; // the leaderboard list the rows were last filled from
};

} // namespace citydrive
