#pragma once
// The story mode's mission controller, on the mission start point (a spherical trigger whose
// first child is its marker). A car driving in opens the window of the mission named by the
// saved story progress; the windows' buttons page through the story, and a mission's start
// button disarms the start point and runs that mission's start routine: a 3-second countdown,
// then the mission's checkpoint chain, arrow, counter, clock and time limit all at once.
//
// It also swaps the hero for his dog and back. Every frame: a paid-out dog unlock
// (AdMobManager::dogController) swaps to the dog and is used up; the button "SwapManToDog"
// shows the dog offer panel; "SwapDogToMan" swaps back. The character left behind stays where
// it stood, kinematic, with its "Forward" at 0. A swap to the dog waits while the hero is in a
// vehicle or while the dog is already played (two payouts give two swaps, the second when
// the first ends: the swap back keeps a waiting unlock), and hides the hero's sit buttons. A
// controller with neither character set (the story start point's, when the swap lives on
// another one) does no swapping, and one with characters that is not on a start point (no
// trigger) sets up no story when its scene starts.
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/audio/AudioSource.h"

#include <vector>

namespace citydrive {

class LevelManager : public Component {
public:
    CITYDRIVE_COMPONENT(LevelManager);
    Ref<GameObject> phone;
    Ref<GameObject> IntroductionBox;
    Ref<GameObject> level1Box, level2Box, level3Box, level4Box, level5Box, level6Box, level8Box;
    Ref<GameObject> level7IndroductionBox, level7Box, level7PointOne;
    Ref<GameObject> level9Box, level9Phone, level9PointOne;
    Ref<GameObject> level10IntroductionBox, level10Box;
    Ref<GameObject> level6OnePointOneWayPoint, level6OnePointTwoWayPoint, level6OnePointThreeWayPoint;
    Ref<GameObject> level1WayPoint, level2WayPoint, level3WayPoint, level4WayPoint, level5WayPoint, level6WayPoint,
        level7WayPoint, level8WayPoint, level9WayPoint, level10WayPoint;
    Ref<GameObject> Arrow1, Arrow2, Arrow3, Arrow4, Arrow5, Arrow6, Arrow10;
    Ref<GameObject> level3Object, level4Object, level6Object, level8Object;
    Ref<GameObject> counter;
    Ref<GameObject> timer;
    Ref<GameObject> levelTimer;
    Ref<GameObject> levelCountdown;
    Ref<GameObject> navigationHome;
    Ref<AudioSource> clickButtonAudioSource;
    AudioClipPtr clickButtonAudioClip;
    AudioClipPtr popUpButtonAudioClip;
    Ref<GameObject> playerControllerUi;
    // The hero and dog swap.
    Ref<GameObject> heroObject, dogObject;
    Ref<GameObject> playerCamera, dogCamera;
    Ref<GameObject> playerToDogButton, dogToPlayerButton;
    std::vector<Ref<GameObject>> actionButtonForPlayer;
    Ref<GameObject> DogBuyPanel;
    // Carried by the scene and read by no operation: the completion boxes, a "not selected"
    // clip and a copy of the money taken when the scene starts.
    Ref<GameObject> level1BoxComplete, level2BoxComplete, level3BoxComplete, level4BoxComplete, level5BoxComplete,
        level6BoxComplete, level7BoxComplete, level8BoxComplete, level9BoxComplete, level10BoxComplete;
    AudioClipPtr notSelected;
    int totalMoney = 0;

    void SwapHeroToDog();
    void SwapDogToHero();
    void BuyDog() {}

    // Story paging buttons.
    void PhoneToIntroduction();
    void Introduction();
    void LevelSevenIntrduction();
    void LevelSevenPointOne();
    void LevelNineToPhone();
    void LevelNinePhoneToNinePointOne();
    void LevelTenIntrduction();
    void LevelSixPointOneToTwo();
    void LevelSixPointTwoToThree();
    void LevelSixPointThreeClose();

    // Start buttons: the window holding the button decides the mission, not the saved progress.
    void LevelOneStart();
    void LevelTwoStart();
    void LevelThreeStart();
    void LevelFourStart();
    void LevelFiveStart();
    void LevelSixStart();
    void LevelSevenStart();
    void LevelEightStart();
    void LevelNineStart();
    void LevelTenStart();

    // The missions' start routines, created bound to this controller and not yet started.
    Routine StartLevel1();
    Routine StartLevel2();
    Routine StartLevel3();
    Routine StartLevel4();
    Routine StartLevel5();
    Routine StartLevel6();
    Routine StartLevel7();
    Routine StartLevel8();
    Routine StartLevel9();
    Routine StartLevel10();

    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;
    void onCollisionEnter(const Collision& collision) override;

    static void describe(TypeBuilder<LevelManager>& t);

protected:
    void start() override;
    void update() override;

private:
    void missionStart(int mission);
    Routine startLevel(int mission);
    void runStartActions(int mission);
    void swapWindows(const Ref<GameObject>& hide, const char* hideName, const Ref<GameObject>* show,
                     const char* showName);
    void playClick();
    bool swaps() const { return heroObject || dogObject; }
};

} // namespace citydrive
