/*
 * Runs the story missions' start point and, where swaps() holds, passes control between the hero
 * and the dog. A car entering the trigger opens the window that the saved story progress selects;
 * button handlers then step through any further windows until a start handler calls missionStart.
 * That closes the windows, disarms the start point and starts a three-second routine, after which
 * runStartActions shows the mission's objects and its time limit. The tables at the top hold what
 * differs between missions, so the methods share one path. The swap runs apart from this, polled
 * each frame and requested through AdMobManager::dogController.
 */
#include "game/missions/LevelManager.h"

#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdMobManager.h"
#include "game/characters/CharacterSounds.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "packages/input/TouchInput.h"
#include "game/missions/LevelTimer.h"
#include "game/missions/MissionObjects.h"
#include "game/missions/StoryMissions.h"
#include "game/state/SavedKeys.h"

namespace citydrive {
namespace {

using Member = Ref<GameObject> LevelManager::*;

// Pairs a scene name with a pointer to member, so that one table serves both the field
// registration in describe and the names passed along by setShown and nameOf.
struct ObjectField {
    const char* name;
    Member member;
};

// Every scene object of the controller, by its scene name.
const ObjectField kObjectFields[] = {
    {"phone", &LevelManager::phone},
    {"IntroductionBox", &LevelManager::IntroductionBox},
    {"level1Box", &LevelManager::level1Box},
    {"level2Box", &LevelManager::level2Box},
    {"level3Box", &LevelManager::level3Box},
    {"level4Box", &LevelManager::level4Box},
    {"level5Box", &LevelManager::level5Box},
    {"level6Box", &LevelManager::level6Box},
    {"level8Box", &LevelManager::level8Box},
    {"level7IndroductionBox", &LevelManager::level7IndroductionBox},
    {"level7Box", &LevelManager::level7Box},
    {"level7PointOne", &LevelManager::level7PointOne},
    {"level9Box", &LevelManager::level9Box},
    {"level9Phone", &LevelManager::level9Phone},
    {"level9PointOne", &LevelManager::level9PointOne},
    {"level10IntroductionBox", &LevelManager::level10IntroductionBox},
    {"level10Box", &LevelManager::level10Box},
    {"level6OnePointOneWayPoint", &LevelManager::level6OnePointOneWayPoint},
    {"level6OnePointTwoWayPoint", &LevelManager::level6OnePointTwoWayPoint},
    {"level6OnePointThreeWayPoint", &LevelManager::level6OnePointThreeWayPoint},
    {"level1WayPoint", &LevelManager::level1WayPoint},
    {"level2WayPoint", &LevelManager::level2WayPoint},
    {"level3WayPoint", &LevelManager::level3WayPoint},
    {"level4WayPoint", &LevelManager::level4WayPoint},
    {"level5WayPoint", &LevelManager::level5WayPoint},
    {"level6WayPoint", &LevelManager::level6WayPoint},
    {"level7WayPoint", &LevelManager::level7WayPoint},
    {"level8WayPoint", &LevelManager::level8WayPoint},
    {"level9WayPoint", &LevelManager::level9WayPoint},
    {"level10WayPoint", &LevelManager::level10WayPoint},
    {"Arrow1", &LevelManager::Arrow1},
    {"Arrow2", &LevelManager::Arrow2},
    {"Arrow3", &LevelManager::Arrow3},
    {"Arrow4", &LevelManager::Arrow4},
    {"Arrow5", &LevelManager::Arrow5},
    {"Arrow6", &LevelManager::Arrow6},
    {"Arrow10", &LevelManager::Arrow10},
    {"level3Object", &LevelManager::level3Object},
    {"level4Object", &LevelManager::level4Object},
    {"level6Object", &LevelManager::level6Object},
    {"level8Object", &LevelManager::level8Object},
    {"counter", &LevelManager::counter},
    {"timer", &LevelManager::timer},
    {"levelTimer", &LevelManager::levelTimer},
    {"levelCountdown", &LevelManager::levelCountdown},
    {"navigationHome", &LevelManager::navigationHome},
    {"playerControllerUi", &LevelManager::playerControllerUi},
    {"level1BoxComplete", &LevelManager::level1BoxComplete},
    {"level2BoxComplete", &LevelManager::level2BoxComplete},
    {"level3BoxComplete", &LevelManager::level3BoxComplete},
    {"level4BoxComplete", &LevelManager::level4BoxComplete},
    {"level5BoxComplete", &LevelManager::level5BoxComplete},
    {"level6BoxComplete", &LevelManager::level6BoxComplete},
    {"level7BoxComplete", &LevelManager::level7BoxComplete},
    {"level8BoxComplete", &LevelManager::level8BoxComplete},
    {"level9BoxComplete", &LevelManager::level9BoxComplete},
    {"level10BoxComplete", &LevelManager::level10BoxComplete},
};

// Searches the table by comparing member pointers, so a field gets its name here only if it has a
// row in kObjectFields. The result is a string literal and can be kept without copying.
const char* nameOf(Member m) {
    for (const auto& f : kObjectFields)
        if (f.member == m) return f.name;
    // Reached for a member that has no row, which keeps the result printable instead of null.
    return "?";
}

// What a start routine does when its countdown is over, in order; the time limit and the
// time limit's object follow (and, for mission 1, the story progress).
struct Action {
    // True shows the object, false hides it; in the table below only levelCountdown is hidden.
    bool show;
    Member object;
};

// The mission number counts from 1 and must be 1 to 10, as the index is not checked. The rows run
// in the order written: mission 3 shows level3Object while the countdown is still up, then hides
// the countdown and shows level3WayPoint, Arrow3, counter and timer.
const std::vector<Action>& startActions(int mission) {
    using L = LevelManager;
    // Built on the first call and shared by later ones, so the returned reference stays valid and
    // can be held across calls. A row's position is its mission number less one, so rows cannot be
    // reordered.
    static const std::vector<Action> table[10] = {
        {{false, &L::levelCountdown}, {true, &L::level1WayPoint}, {true, &L::Arrow1}, {true, &L::counter}, {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level2WayPoint}, {true, &L::Arrow2}, {true, &L::counter}, {true, &L::timer}},
        {{true, &L::level3Object}, {false, &L::levelCountdown}, {true, &L::level3WayPoint}, {true, &L::Arrow3},
         {true, &L::counter}, {true, &L::timer}},
        {{true, &L::level4Object}, {false, &L::levelCountdown}, {true, &L::level4WayPoint}, {true, &L::Arrow4},
         {true, &L::counter}, {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level5WayPoint}, {true, &L::Arrow5}, {true, &L::counter}, {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level6WayPoint}, {true, &L::Arrow6}, {true, &L::level6Object},
         {true, &L::counter}, {true, &L::timer}},
        // Missions 7, 8 and 9 have no arrow of their own.
        {{false, &L::levelCountdown}, {true, &L::level7WayPoint}, {true, &L::counter}, {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level8WayPoint}, {true, &L::level8Object}, {true, &L::counter},
         {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level9WayPoint}, {true, &L::counter}, {true, &L::timer}},
        {{false, &L::levelCountdown}, {true, &L::level10WayPoint}, {true, &L::Arrow10}, {true, &L::counter},
         {true, &L::timer}},
    };
    // Mission 1 reads row 0 and mission 10 reads row 9.
    return table[mission - 1];
}

// The windows a mission's start button closes: the one holding the button (and, for mission
// 7, the one before it).
const std::vector<Member>& windowsClosedAtStart(int mission) {
    using L = LevelManager;
    // Missions with several windows list the one that holds the start button, not the one that
    // opens first: mission 9 closes level9PointOne, because level9Box and level9Phone were already
    // closed on the way there. The mission must be 1 to 10 here too.
    static const std::vector<Member> table[10] = {
        {&L::level1Box}, {&L::level2Box}, {&L::level3Box},  {&L::level4Box},      {&L::level5Box},
        {&L::level6Box}, {&L::level7Box, &L::level7PointOne}, {&L::level8Box}, {&L::level9PointOne}, {&L::level10Box},
    };
    // Mission 7 reads row 6, the only row with two windows.
    return table[mission - 1];
}

// The window that entering the start point opens (and leaving it closes), by story progress;
// nullptr when the progress names no mission (11: all done).
Member firstWindow(int whichLevel) {
    using L = LevelManager;
    // Indexed by the progress itself, not by progress less one, because progress 0 has its own
    // window, the phone. Progress 7 therefore gives level7IndroductionBox and progress 10 gives
    // level10IntroductionBox.
    static const Member table[11] = {&L::phone,     &L::level1Box, &L::level2Box,
                                     &L::level3Box, &L::level4Box, &L::level5Box,
                                     &L::level6Box, &L::level7IndroductionBox, &L::level8Box,
                                     &L::level9Box, &L::level10IntroductionBox};
    // The progress comes from saved preferences, so it is checked before it is used as an index; a
    // negative value or 11 gives nullptr, and both trigger handlers then open or close nothing.
    return whichLevel >= 0 && whichLevel <= 10 ? table[whichLevel] : nullptr;
}

// Both trigger handlers filter with this, so a character on foot walking through the start point
// neither opens nor closes a window.
bool isCar(const Collider& other) { return missions::hasTag(other, "car"); }

} // namespace

// The strings given to field and op are the names by which these members are registered. Renaming
// a C++ member leaves them as they are, while changing a string changes the registered name.
void LevelManager::describe(TypeBuilder<LevelManager>& t) {
    // A scene object added to kObjectFields is registered by this loop and needs no line of its
    // own below.
    for (const auto& f : kObjectFields) t.field(f.name, f.member);
    t.field("clickButtonAudioSource", &LevelManager::clickButtonAudioSource)
        .field("clickButtonAudioClip", &LevelManager::clickButtonAudioClip)
        .field("popUpButtonAudioClip", &LevelManager::popUpButtonAudioClip)
        .field("notSelected", &LevelManager::notSelected)
        .field("heroObject", &LevelManager::heroObject)
        .field("dogObject", &LevelManager::dogObject)
        .field("playerCamera", &LevelManager::playerCamera)
        .field("dogCamera", &LevelManager::dogCamera)
        .field("playerToDogButton", &LevelManager::playerToDogButton)
        .field("dogToPlayerButton", &LevelManager::dogToPlayerButton)
        .field("actionButtonForPlayer", &LevelManager::actionButtonForPlayer)
        .field("DogBuyPanel", &LevelManager::DogBuyPanel)
        .op("SwapHeroToDog", &LevelManager::SwapHeroToDog)
        .op("SwapDogToHero", &LevelManager::SwapDogToHero)
        .op("BuyDog", &LevelManager::BuyDog)
        .field("totalMoney", &LevelManager::totalMoney)
        .op("PhoneToIntroduction", &LevelManager::PhoneToIntroduction)
        .op("Introduction", &LevelManager::Introduction)
        .op("LevelSevenIntrduction", &LevelManager::LevelSevenIntrduction)
        .op("LevelSevenPointOne", &LevelManager::LevelSevenPointOne)
        .op("LevelNineToPhone", &LevelManager::LevelNineToPhone)
        .op("LevelNinePhoneToNinePointOne", &LevelManager::LevelNinePhoneToNinePointOne)
        .op("LevelTenIntrduction", &LevelManager::LevelTenIntrduction)
        .op("LevelSixPointOneToTwo", &LevelManager::LevelSixPointOneToTwo)
        .op("LevelSixPointTwoToThree", &LevelManager::LevelSixPointTwoToThree)
        .op("LevelSixPointThreeClose", &LevelManager::LevelSixPointThreeClose)
        .op("LevelOneStart", &LevelManager::LevelOneStart)
        .op("LevelTwoStart", &LevelManager::LevelTwoStart)
        .op("LevelThreeStart", &LevelManager::LevelThreeStart)
        .op("LevelFourStart", &LevelManager::LevelFourStart)
        .op("LevelFiveStart", &LevelManager::LevelFiveStart)
        .op("LevelSixStart", &LevelManager::LevelSixStart)
        .op("LevelSevenStart", &LevelManager::LevelSevenStart)
        .op("LevelEightStart", &LevelManager::LevelEightStart)
        .op("LevelNineStart", &LevelManager::LevelNineStart)
        .op("LevelTenStart", &LevelManager::LevelTenStart);
}

// Both kinds of controller share this step. One that swaps characters and has no sphere trigger
// leaves at once; one that has the trigger goes on with the story setup even if it also swaps.
void LevelManager::start() {
    // The swap's own controller (characters, but no start point's trigger: it is always on,
    // whatever the mode) has no story to set up, and must not hide the race's arrow.
    if (swaps() && !missions::sphereTrigger(gameObject())) return;
    // Switching the on-foot controls off and on again re-runs their enable step, so they pick
    // up the scene's state afresh.
    missions::setShown(playerControllerUi, false, *this, "playerControllerUi");
    missions::setShown(playerControllerUi, true, *this, "playerControllerUi");
    // Read once here with 0 as the default, so the field is a snapshot: money saved later does not
    // reach it through this class.
    totalMoney = Prefs::getInt(keys::ToatlMoney, 0);
    Log::info(std::to_string(Prefs::getInt(keys::WhichLevel, 0)));
    // Looked up by name rather than through a field, and a scene without such an object is
    // accepted silently.
    if (GameObject* arrow = World::find("Waypoint Arrow")) arrow->setActive(false);
}

namespace {
// The swap's counterpart of missions::setShown: an empty reference is skipped without a warning,
// so a controller may leave some of the swap's objects unset.
void showObject(const Ref<GameObject>& o, bool shown) {
    if (GameObject* g = o.get()) g->setActive(shown);
}

// Hands on-foot control to (`on`) or away from a character. Away: its mover, control and
// sound off, its body kinematic and its "Forward" at 0, so it stands where it was left.
bool controlled(const GameObject* character) {
    // A missing character or one without the control component counts as not controlled, so
    // callers need no null check of their own.
    const auto* control = character ? character->getComponent<ThirdPersonUserControl>() : nullptr;
    return control && control->enabled();
}

// Each component is looked up separately and skipped when absent, so characters with different
// sets of components can share this function. A null character is ignored.
void setControlled(GameObject* character, bool on) {
    if (!character) return;
    auto* mover = character->getComponent<ThirdPersonCharacter>();
    auto* control = character->getComponent<ThirdPersonUserControl>();
    auto* rb = character->getComponent<Rigidbody>();
    // The two characters carry different sound components. The first type is tried and the second
    // only when it is absent, so at most one sound component is switched.
    Component* sound = character->getComponent<CorvanSound>();
    if (!sound) sound = character->getComponent<PeskoDogSound>();
    if (mover) mover->setEnabled(on);
    if (control) control->setEnabled(on);
    if (sound) sound->setEnabled(on);
    // Inverted on purpose: a controlled character has a non-kinematic body that physics moves, and
    // one left behind becomes kinematic so that forces do not push it away.
    if (rb) rb->setKinematic(!on);
    if (!on) {
        // The animator the mover itself drives comes first; the object's own is used when there is
        // no mover or its reference is empty. Only letting go of a character resets the parameter,
        // since the mover is then off.
        Animator* a = mover && mover->m_Animator ? mover->m_Animator.get() : character->getComponent<Animator>();
        if (a) a->setFloat("Forward", 0);
    }
}
} // namespace

// The order matters when the dog's turn ends with another swap waiting. SwapHeroToDog runs first
// and finds the dog still controlled, then the button ends the turn, and the next frame's call
// starts the waiting swap. The other button only opens the panel; it does not swap.
void LevelManager::update() {
    if (!swaps()) return;
    SwapHeroToDog();
    if (TouchInput::getButtonDown("SwapManToDog")) showObject(DogBuyPanel, true);
    if (TouchInput::getButtonDown("SwapDogToMan")) SwapDogToHero();
}

// Called every frame, so each early return must leave everything untouched, including the request
// flag, for the attempt to be repeated next frame. Once the checks pass, the whole swap happens
// within this one call.
void LevelManager::SwapHeroToDog() {
    if (!AdMobManager::dogController) return;
    GameObject* hero = heroObject.get();
    // In a vehicle the hero is hidden: the unlock waits until he is on foot again.
    if (hero && !hero->activeSelf()) return;
    // Already the dog: a second paid swap waits for this one to end (each payout is one swap).
    if (controlled(dogObject.get())) return;
    // These are hidden as a group here and shown as a group in SwapDogToHero, so a button added to
    // the list needs no other change.
    for (const auto& b : actionButtonForPlayer) showObject(b, false);
    showObject(DogBuyPanel, false);
    showObject(dogToPlayerButton, true);
    showObject(playerToDogButton, false);
    if (hero)
        if (auto* control = hero->getComponent<ThirdPersonUserControl>()) {
            // The dog cannot get into anything: the hero's sit buttons go with him.
            showObject(control->playerSitButton, false);
            showObject(control->playerSitBikeButton, false);
            showObject(control->playerSitBiCycleButton, false);
        }
    // The hero is released before the dog is taken over, so the two are not under player control
    // together.
    setControlled(hero, false);
    setControlled(dogObject.get(), true);
    showObject(playerCamera, false);
    showObject(dogCamera, true);
    // Cleared only when the swap has gone through. Left set, it would start another swap as soon
    // as the dog's turn ended.
    AdMobManager::dogController = false;
}

// Mirrors SwapHeroToDog but checks no flag and no current state, so calling it while the hero
// already has control just sets the same states again.
void LevelManager::SwapDogToHero() {
    // A paid swap still waiting is kept, not cleared: two payouts give two swaps, the second as
    // soon as the first ends.
    for (const auto& b : actionButtonForPlayer) showObject(b, true);
    showObject(dogToPlayerButton, false);
    showObject(playerToDogButton, true);
    // The same order as in the other direction: the character in control lets go before the other
    // one takes over.
    setControlled(dogObject.get(), false);
    setControlled(heroObject.get(), true);
    // The hero's camera only while he is on foot: in a vehicle its camera is the one shown.
    if (!heroObject || heroObject->activeSelf()) showObject(playerCamera, true);
    // Hidden whether or not the hero's camera was shown above, since the dog's view ends in both
    // cases.
    showObject(dogCamera, false);
}

// The progress is read from the preferences on each entry, so the window follows the saved story
// without this object being told of a change. With progress 4 a car opens level4Box and hears the
// pop-up; with 11 nothing happens.
void LevelManager::onTriggerEnter(Collider& other) {
    const int level = Prefs::getInt(keys::WhichLevel, 0);
    const Member window = firstWindow(level);
    if (!window || !isCar(other)) return;
    missions::setShown(this->*window, true, *this, nameOf(window));
    // The phone call that opens the story rings without the pop-up sound.
    if (level == 0) return;
    if (auto* source = clickButtonAudioSource.get()) source->playOneShot(popUpButtonAudioClip);
    else missions::warnMissing(*this, "clickButtonAudioSource");
}

// Driving away cancels the offer, and entering again opens the first window anew.
void LevelManager::onTriggerExit(Collider& other) {
    if (!isCar(other)) return;
    const int level = Prefs::getInt(keys::WhichLevel, 0);
    // The saved progress stays 0 while the player goes from the phone through the introduction to
    // level1Box, so any of the three may be open and all are closed. Progress 1 and above close
    // just the first window.
    if (level == 0) {
        missions::setShown(phone, false, *this, "phone");
        missions::setShown(IntroductionBox, false, *this, "IntroductionBox");
        missions::setShown(level1Box, false, *this, "level1Box");
    } else if (const Member window = firstWindow(level)) {
        // Later windows of missions 7, 9 and 10 stay as they are.
        missions::setShown(this->*window, false, *this, nameOf(window));
    }
}

// Only writes a log line; the story itself reacts to the trigger handlers, not to solid contacts.
void LevelManager::onCollisionEnter(const Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("car")) Log::info("This IS lOG1");
}

// Used by the window steps and by missionStart. A missing source gives a warning and the caller
// carries on, so a button still works without sound.
void LevelManager::playClick() {
    if (auto* source = clickButtonAudioSource.get()) source->playOneShot(clickButtonAudioClip);
    else missions::warnMissing(*this, "clickButtonAudioSource");
}

// One step of a window sequence. The window to show is passed by pointer because it is optional:
// null closes the current window and opens nothing. The names are passed along to setShown with
// the objects.
void LevelManager::swapWindows(const Ref<GameObject>& hide, const char* hideName, const Ref<GameObject>* show,
                               const char* showName) {
    playClick();
    missions::setShown(hide, false, *this, hideName);
    if (show) missions::setShown(*show, true, *this, showName);
}

// With progress 0 the sequence is phone, IntroductionBox, level1Box, and LevelOneStart ends it.
// Neither step saves anything, so leaving before the start brings the phone back on the next
// entry.
void LevelManager::PhoneToIntroduction() { swapWindows(phone, "phone", &IntroductionBox, "IntroductionBox"); }
void LevelManager::Introduction() { swapWindows(IntroductionBox, "IntroductionBox", &level1Box, "level1Box"); }
// Mission 7 goes from level7IndroductionBox to level7Box to level7PointOne, whose start closes the
// last two.
void LevelManager::LevelSevenIntrduction() {
    swapWindows(level7IndroductionBox, "level7IndroductionBox", &level7Box, "level7Box");
}
void LevelManager::LevelSevenPointOne() { swapWindows(level7Box, "level7Box", &level7PointOne, "level7PointOne"); }
// Mission 9 goes from level9Box to level9Phone to level9PointOne, and its start closes only the
// last.
void LevelManager::LevelNineToPhone() { swapWindows(level9Box, "level9Box", &level9Phone, "level9Phone"); }
void LevelManager::LevelNinePhoneToNinePointOne() {
    swapWindows(level9Phone, "level9Phone", &level9PointOne, "level9PointOne");
}
void LevelManager::LevelTenIntrduction() {
    swapWindows(level10IntroductionBox, "level10IntroductionBox", &level10Box, "level10Box");
}
// These three steps page through mission 6's way point windows. They are separate from the start
// window level6Box, which missionStart closes.
void LevelManager::LevelSixPointOneToTwo() {
    swapWindows(level6OnePointOneWayPoint, "level6OnePointOneWayPoint", &level6OnePointTwoWayPoint,
                "level6OnePointTwoWayPoint");
}
void LevelManager::LevelSixPointTwoToThree() {
    swapWindows(level6OnePointTwoWayPoint, "level6OnePointTwoWayPoint", &level6OnePointThreeWayPoint,
                "level6OnePointThreeWayPoint");
}
// The last page has no successor, hence the null window and name.
void LevelManager::LevelSixPointThreeClose() {
    swapWindows(level6OnePointThreeWayPoint, "level6OnePointThreeWayPoint", nullptr, nullptr);
}

// Each handler fixes its mission number, and missionStart does not compare it with the saved
// progress: which mission starts depends on the window whose button was pressed.
void LevelManager::LevelOneStart() { missionStart(1); }
void LevelManager::LevelTwoStart() { missionStart(2); }
void LevelManager::LevelThreeStart() { missionStart(3); }
void LevelManager::LevelFourStart() { missionStart(4); }
void LevelManager::LevelFiveStart() { missionStart(5); }
void LevelManager::LevelSixStart() { missionStart(6); }
void LevelManager::LevelSevenStart() { missionStart(7); }
void LevelManager::LevelEightStart() { missionStart(8); }
void LevelManager::LevelNineStart() { missionStart(9); }
void LevelManager::LevelTenStart() { missionStart(10); }

// Everything here happens at once on the button press; the mission's own objects wait for the
// routine. Only the trigger and the marker are switched off, never this object itself, because
// hiding a routine's object ends the routine and the countdown would lead nowhere.
void LevelManager::missionStart(int mission) {
    playClick();
    missions::setShown(levelCountdown, true, *this, "levelCountdown");
    for (Member window : windowsClosedAtStart(mission)) missions::setShown(this->*window, false, *this, nameOf(window));
    // Disarmed: the start point opens nothing until the home respawn switches this back on.
    if (Component* trigger = missions::sphereTrigger(gameObject())) trigger->setEnabled(false);
    else missions::warnMissing(*this, "the start point's SphereCollider");
    // The marker must stay the first child, as HomeRespawn shows it again by the same position.
    // The count is checked first so that a start point without children only warns.
    if (transform().childCount() > 0) transform().child(0)->gameObject().setActive(false);
    else missions::warnMissing(*this, "the start point's marker (first child)");
    // Navigation to the start point is no longer needed once a mission is under way.
    missions::setShown(navigationHome, false, *this, "navigationHome");
    // Started last, when the windows are closed and the start point is disarmed.
    startRoutine(startLevel(mission));
}

// These hand back the countdown routine alone for a caller to start. Unlike missionStart they play
// no click, close no window and leave the start point armed.
Routine LevelManager::StartLevel1() { return startLevel(1); }
Routine LevelManager::StartLevel2() { return startLevel(2); }
Routine LevelManager::StartLevel3() { return startLevel(3); }
Routine LevelManager::StartLevel4() { return startLevel(4); }
Routine LevelManager::StartLevel5() { return startLevel(5); }
Routine LevelManager::StartLevel6() { return startLevel(6); }
Routine LevelManager::StartLevel7() { return startLevel(7); }
Routine LevelManager::StartLevel8() { return startLevel(8); }
Routine LevelManager::StartLevel9() { return startLevel(9); }
Routine LevelManager::StartLevel10() { return startLevel(10); }

// The mission number is taken by value, so the coroutine keeps its own copy across the wait. The
// three seconds are the time levelCountdown stays visible, because the first thing to hide it is
// the action list that runs afterwards.
Routine LevelManager::startLevel(int mission) {
    co_await waitSeconds(3);
    runStartActions(mission);
}

// The table's actions come first, then the time limit, then the saved progress. The mission must
// be one that storyMission knows, since its result is dereferenced without a check. Missions 2 to
// 10 do not change the progress here; mission 1 raises it to 1, which makes level1Box the first
// window from then on.
void LevelManager::runStartActions(int mission) {
    for (const Action& a : startActions(mission)) missions::setShown(this->*a.object, a.show, *this, nameOf(a.object));
    // The limit is loaded before the time limit's object is shown, so that its start step
    // begins from it.
    LevelTimer::timeRemaining = missions::storyMission(mission)->timeLimit;
    missions::setShown(levelTimer, true, *this, "levelTimer");
    // The story begins at the end of mission 1's countdown; the chain and the time limit that
    // were just shown start after this step and already see it.
    if (mission == 1) Prefs::setInt(keys::WhichLevel, 1);
}

} // namespace citydrive
