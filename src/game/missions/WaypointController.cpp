/*
 * Drives an ordered checkpoint chain: it hides the old target as it shows the next, turns the
 * arrow toward it and converts reached checkpoints into story or race progress. nextWP is the
 * shared cursor; after ChangeTarget shows an entry, it equals that checkpoint's number counted
 * from 1. A Waypoint calls WaypointEvent first and ChangeTarget second, and the saved mode selects
 * storyStep or raceStep. Story bonuses run as routines whose amounts wait in countingUp_ until the
 * routine or onDisable credits them. In configure mode, CalculateWaypoints and CleanUpWaypoints
 * fit the list and its objects to TotalWaypoints.
 */
#include "game/missions/WaypointController.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/prefs/Prefs.h"
#include "game/missions/MissionObjects.h"
#include "game/missions/StoryMissions.h"
#include "game/state/SavedKeys.h"
#include "packages/vibration/Vibration.h"

namespace citydrive {

namespace {
constexpr int kRaceCheckpoints = 21;
constexpr int kRaceReward = 500;
constexpr float kRaceExperience = 50;
constexpr float kExperiencePerStar = 100;
// Serves both as the template name for instantiate and as the scene name FindArrow searches for,
// so the two uses must stay equal.
constexpr const char* kArrowName = "Waypoint Arrow";
// A short buzz after each value of the bonus count-up.
constexpr int kBonusVibrationMs = 30;
} // namespace

void WaypointComponents::describe(StructBuilder<WaypointComponents>& s) {
    s.field("waypointName", &WaypointComponents::waypointName)
        .field("waypoint", &WaypointComponents::waypoint)
        .field("waypointEvent", &WaypointComponents::waypointEvent);
}

void WaypointController::describe(TypeBuilder<WaypointController>& t) {
    using W = WaypointController;
    t.field("player", &W::player)
        .field("configureMode", &W::configureMode)
        .field("arrowTargetSmooth", &W::arrowTargetSmooth)
        .field("TotalWaypoints", &W::TotalWaypoints)
        .field("waypointList", &W::waypointList)
        .field("newWaypoint", &W::newWaypoint)
        .field("newWaypointName", &W::newWaypointName)
        .field("nextWP", &W::nextWP)
        .field("waypointArrow", &W::waypointArrow)
        .field("currentWaypoint", &W::currentWaypoint)
        .field("arrowTarget", &W::arrowTarget)
        .field("checkPointCount", &W::checkPointCount)
        .field("RankingWindow", &W::RankingWindow)
        .field("gameControllerWindow", &W::gameControllerWindow)
        .field("gamePlayUi", &W::gamePlayUi)
        .field("moneyText", &W::moneyText)
        .field("experincestarText", &W::experincestarText)
        .field("experincebarText", &W::experincebarText)
        .field("experinceSliderBar", &W::experinceSliderBar)
        .field("experinceStar", &W::experinceStar)
        .field("missionArea", &W::missionArea)
        .field("homeRespawn", &W::homeRespawn)
        .field("timer", &W::timer)
        .field("levelTimer", &W::levelTimer)
        .field("levelOneCompleteWindow", &W::levelOneCompleteWindow)
        .field("levelThreeObj", &W::levelThreeObj)
        .field("levelsixoneObj", &W::levelsixoneObj)
        .field("levelSixStoryWindow", &W::levelSixStoryWindow)
        .field("levelSevenStoryWindow", &W::levelSevenStoryWindow)
        .field("checkpointSound", &W::checkpointSound)
        .field("checkPointMoney", &W::checkPointMoney)
        .field("totalMoney", &W::totalMoney)
        .field("navigationHome", &W::navigationHome)
        .field("CompleteMissionMoney", &W::CompleteMissionMoney)
        .field("CompleteMissionTitle", &W::CompleteMissionTitle)
        .field("CompleteTotalMissionMoney", &W::CompleteTotalMissionMoney)
        .field("BonusTextMissionMoney", &W::BonusTextMissionMoney)
        .field("checkPointBouns", &W::checkPointBouns)
        .op("ChangeTarget", &W::ChangeTarget)
        .op("WaypointEvent", &W::WaypointEvent)
        .op("FindArrow", &W::FindArrow)
        .op("CreateArrow", &W::CreateArrow)
        .op("Reset", &W::Reset)
        .op("CalculateWaypoints", &W::CalculateWaypoints)
        .op("CleanUpWaypoints", &W::CleanUpWaypoints);
}

void WaypointController::start() {
    totalMoney = Prefs::getInt(keys::ToatlMoney, 0);
    checkPointBouns = 0;

    checkPointCount = World::find("Count");
    GameObject* target = World::createObject("Arrow Target", &transform());
    target->transform().setLocalPosition(Vec3(0, 0, 0));
    arrowTarget = &target->transform();

    // The count follows the list from the first frame on; the first advance must see it too.
    if (configureMode == Switch::Off) TotalWaypoints = static_cast<int>(waypointList.size());
    // The cursor must be 0 before this first advance, which then shows entry 0 and leaves nextWP
    // at 1.
    nextWP = 0;
    ChangeTarget();

    experinceStar = Prefs::getInt(keys::ExperinceStar, 0);

    // Runs after ChangeTarget, so a chain with checkpoints already has nextWP at 1 and mission 4
    // opens on "1/8". Outside story mode, or with progress outside 1 to 10, the labels are left
    // untouched.
    if (Prefs::getInt(keys::Mode, 0) == 1)
        if (const auto* mission = missions::storyMission(Prefs::getInt(keys::WhichLevel, 0)))
            setCounterLabels(std::to_string(nextWP) + std::string(mission->counterSuffix));
}

// Returns null both for an index outside the list and for an entry whose waypoint is empty;
// callers handle the two cases alike.
Transform* WaypointController::checkpointAt(int index) const {
    if (index < 0 || index >= static_cast<int>(waypointList.size())) return nullptr;
    Waypoint* w = waypointList[static_cast<std::size_t>(index)].waypoint.get();
    return w ? &w->transform() : nullptr;
}

// Moves the chain on by one entry, or removes the arrow once the cursor has reached the end. An
// empty chain takes the second path at once, since 0 equals TotalWaypoints.
void WaypointController::ChangeTarget() {
    const int k = nextWP;
    if (k < TotalWaypoints) {
        if (!currentWaypoint) currentWaypoint = checkpointAt(0);
        // Hiding must come before showing: at the start and after an early Reset the old and the
        // new target can be the same checkpoint, which the opposite order would leave hidden.
        if (Transform* shown = currentWaypoint.get()) shown->gameObject().setActive(false);
        Transform* next = checkpointAt(k);
        currentWaypoint = next;
        if (next) next->gameObject().setActive(true);
        else Log::warning("WaypointController on " + gameObject().path() + ": waypointList[" + std::to_string(k) +
                          "] has no waypoint");
        // The cursor advances even past an entry without a waypoint, so one gap does not block the
        // chain. currentWaypoint is then null, and the next call falls back to entry 0 as the one
        // to hide.
        nextWP = k + 1;
    } else if (k == TotalWaypoints) {
        // The chain is done; the last checkpoint stays shown.
        if (Transform* arrow = waypointArrow.get()) World::destroy(&arrow->gameObject());
    }
}

// Rewinds the cursor but keeps currentWaypoint, because ChangeTarget needs it to hide the
// checkpoint now on display before showing the first.
void WaypointController::Reset() {
    nextWP = 0;
    ChangeTarget();
}

void WaypointController::update() {
    // While configure mode is on the count is left as set, because CalculateWaypoints takes it as
    // the wanted list size; overwriting it here would undo that request.
    if (configureMode == Switch::Off) TotalWaypoints = static_cast<int>(waypointList.size());

    if (Transform* target = arrowTarget.get()) {
        if (Transform* shown = currentWaypoint.get()) {
            // The clamp stops a long frame from overshooting: a smoothing of 5 over 0.02 s moves
            // the target 0.1 of the way, while over 0.3 s the product 1.5 is cut to 1 and it lands
            // exactly on the checkpoint.
            const float f = math::clamp01(arrowTargetSmooth * Time::deltaTime());
            const Vec3 p = target->localPosition();
            // The blend uses local coordinates, so it relies on target and checkpoint having the
            // same parent; CalculateWaypoints parents the checkpoints it creates to this chain.
            target->setLocalPosition(p + (shown->localPosition() - p) * f);
            target->setLocalRotation(glm::slerp(target->localRotation(), shown->localRotation(), f));
        }
    } else {
        arrowTarget = currentWaypoint;
    }

    // Tried again each frame while no arrow is held, so a lookup that failed once can still
    // succeed later.
    if (!waypointArrow) FindArrow();
    if (Transform* arrow = waypointArrow.get())
        if (Transform* target = arrowTarget.get()) arrow->lookAt(target->position());
}

// Reuses an arrow already in the scene before creating one, then looks up by name again because
// CreateArrow returns nothing. If the template cannot be instantiated, waypointArrow stays null.
void WaypointController::FindArrow() {
    GameObject* arrow = World::find(kArrowName);
    if (!arrow) {
        CreateArrow();
        arrow = World::find(kArrowName);
    }
    waypointArrow = arrow ? &arrow->transform() : nullptr;
}

void WaypointController::CreateArrow() {
    // The name is set explicitly because FindArrow's second search can find the copy only under
    // this exact name.
    if (GameObject* copy = Resources::instantiate(kArrowName)) copy->setName(kArrowName);
}

// Writes the same text to both label kinds. Only a missing counter is reported; an absent child or
// label component is skipped quietly.
void WaypointController::setCounterLabels(const std::string& text) {
    GameObject* count = checkPointCount.get();
    if (!count) {
        missions::warnMissing(*this, "checkPointCount (\"Count\")");
        return;
    }
    // The counter's first child carries a text label, its second a rich-text label.
    Transform& t = count->transform();
    if (Transform* first = t.child(0))
        if (auto* label = first->gameObject().getComponent<Text>()) label->text = text;
    if (Transform* second = t.child(1))
        if (auto* label = second->gameObject().getComponent<RichText>()) label->text = text;
}

// Handles the checkpoint numbered waypointEvent, counted from 1, and ignores numbers outside the
// list. It must run before ChangeTarget: reaching the first checkpoint has nextWP at 1, and
// advancing first would count it as 2.
void WaypointController::WaypointEvent(int waypointEvent) {
    const int n = waypointEvent;
    if (n < 1 || n > static_cast<int>(waypointList.size())) return;
    // Cursor, mode and mission are read before the action list is invoked, so the step below works
    // with the state at the moment of contact even if an action changes it.
    const int k = nextWP;
    const int mode = Prefs::getInt(keys::Mode, 0);
    const missions::StoryMission* mission =
        mode == 1 ? missions::storyMission(Prefs::getInt(keys::WhichLevel, 0)) : nullptr;

    // A story checkpoint sounds as it is reached, on the chain's own source: the last one's
    // action list retires the chain, and a hidden source would stay silent.
    if (mission) {
        if (auto* source = getComponent<AudioSource>()) source->playOneShot(checkpointSound);
        else missions::warnMissing(*this, "its own AudioSource");
    }
    waypointList[static_cast<std::size_t>(n - 1)].waypointEvent.invoke();

    if (mission) storyStep(mission->number, k);
    else if (mode == 2) raceStep(k);
}

// Requires a number from 1 to 10, since the lookup result is dereferenced untested; WaypointEvent
// passes only numbers of missions it has found.
void WaypointController::storyStep(int number, int k) {
    const missions::StoryMission& mission = *missions::storyMission(number);
    // In mission 2, k = 4 gives a random bonus and the label "4/5", while k = 5 completes it. The
    // completing checkpoint starts no bonus count-up and pays the mission reward instead.
    const bool completes = k >= mission.checkpoints;
    if (!completes) startRoutine(IncreaseTextAnimation());

    if (number == 7 && k == 1) missions::setShown(levelSevenStoryWindow, true, *this, "levelSevenStoryWindow");
    missions::setShown(checkPointCount, true, *this, "checkPointCount");
    missions::setShown(missionArea, false, *this, "missionArea");
    setCounterLabels(std::to_string(k) + std::string(mission.counterSuffix));
    if (number == 6 && k == 1) {
        missions::setShown(levelsixoneObj, true, *this, "levelsixoneObj");
        missions::setShown(levelSixStoryWindow, true, *this, "levelSixStoryWindow");
    }
    if (!completes) return;

    missions::setShown(navigationHome, true, *this, "navigationHome");
    missions::setShown(checkPointCount, false, *this, "checkPointCount");
    // One field serves these four missions despite its name. The others skip it, so leaving it
    // empty there logs no warning.
    if (number == 3 || number == 4 || number == 6 || number == 8)
        missions::setShown(levelThreeObj, false, *this, "levelThreeObj");
    if (number == 6) missions::setShown(levelsixoneObj, false, *this, "levelsixoneObj");
    missions::setShown(homeRespawn, true, *this, "homeRespawn");
    missions::setShown(timer, false, *this, "timer");
    missions::setShown(levelTimer, false, *this, "levelTimer");
    missions::setShown(levelOneCompleteWindow, true, *this, "levelOneCompleteWindow");

    // The returned total already contains the credited bonuses as well as this reward, so the
    // bonus line below is for display and is not added again.
    const int total = SavedProgress::addMoney(mission.reward);

    const auto write = [this](const Ref<Text>& label, const char* field, const std::string& text) {
        if (auto* l = label.get()) l->text = text;
        else missions::warnMissing(*this, field);
    };
    write(CompleteTotalMissionMoney, "CompleteTotalMissionMoney", "TOATLMONEY     " + std::to_string(total) + "$");
    write(CompleteMissionTitle, "CompleteMissionTitle", std::string(mission.title));
    write(CompleteMissionMoney, "CompleteMissionMoney", "MONEY     " + std::to_string(mission.reward) + "$");
    write(BonusTextMissionMoney, "BonusTextMissionMoney", "Bouns      " + std::to_string(checkPointBouns) + "$");

    // Derived from the mission handled here rather than from a fresh read. After mission 10 it
    // stores 11, for which storyMission returns null, so later contacts run no story step.
    Prefs::setInt(keys::WhichLevel, number + 1);
}

// Before checkpoint 21 this only updates the label; from there on it shows the ranking and credits
// money and experience.
void WaypointController::raceStep(int k) {
    setCounterLabels(std::to_string(k) + "/" + std::to_string(kRaceCheckpoints));
    if (k < kRaceCheckpoints) return;

    missions::setShown(RankingWindow, true, *this, "RankingWindow");
    missions::setShown(gameControllerWindow, false, *this, "gameControllerWindow");
    missions::setShown(gamePlayUi, false, *this, "gamePlayUi");
    stopgametime = true;

    totalMoney = SavedProgress::addMoney(kRaceReward);

    const float e = SavedProgress::addExperience(kRaceExperience);
    if (auto* bar = experinceSliderBar.get()) bar->setValue(e);
    else missions::warnMissing(*this, "experinceSliderBar");

    const auto showStars = [this] {
        if (auto* label = experincestarText.get()) label->text = "EX LEVEL   " + std::to_string(experinceStar);
        else missions::warnMissing(*this, "experincestarText");
    };
    // Reread from the saved value, because the copy taken in start may be out of date by the end
    // of the race.
    experinceStar = Prefs::getInt(keys::ExperinceStar, 0);
    showStars();
    // Starting from 0, two races reach this: 50, then 100, both exact as floats. The bar and label
    // first show the state before the star, then the star is added and the experience returns to
    // 0.
    if (e == kExperiencePerStar) {
        experinceStar = SavedProgress::addStar();
        showStars();
        Prefs::setFloat(keys::Experince, 0);
        if (auto* bar = experinceSliderBar.get()) bar->setValue(Prefs::getFloat(keys::Experince, 0));
    }

    if (auto* label = moneyText.get()) label->text = std::to_string(totalMoney);
    else missions::warnMissing(*this, "moneyText");
}

// Counts the label up from 0 to a random amount and credits it only at the end. An amount of 5
// takes six passes, "0+" to "5+", with a wait of 0.02 s in each.
Routine WaypointController::IncreaseTextAnimation() {
    if (checkPointMoney) checkPointMoney->gameObject().setActive(true);
    else missions::warnMissing(*this, "checkPointMoney");
    int i = 0;
    const int j = Random::range(5, 25); // 5 to 24
    // Recorded before the first wait, so that onDisable knows what is owed if this routine is
    // dropped midway.
    countingUp_.push_back(j);
    do {
        Log::info("This is CoinAnimation");
        // The label is fetched anew on each pass, since it may have been destroyed during the
        // wait.
        if (auto* label = checkPointMoney.get()) label->text = std::to_string(i) + "+";
        co_await waitSeconds(0.02);
        Vibration::vibrate(kBonusVibrationMs);
        ++i;
    } while (i <= j);
    // Taken off the list before crediting, so onDisable cannot pay it a second time. Only one
    // match is erased: if two count-ups both drew 12, the other's entry must remain.
    if (auto it = std::find(countingUp_.begin(), countingUp_.end(), j); it != countingUp_.end()) countingUp_.erase(it);
    creditBonus(j);
    if (auto* label = checkPointMoney.get()) label->gameObject().setActive(false);
}

// Shared by finished and interrupted count-ups, so saved money and the mission's bonus sum always
// grow by the same amount.
void WaypointController::creditBonus(int amount) {
    // Read now: credits made elsewhere during the count-up are kept.
    totalMoney = SavedProgress::addMoney(amount);
    checkPointBouns += amount;
}

// Does nothing when the object is still active in the hierarchy, as when only the component is
// switched off, or when no bonus is pending.
void WaypointController::onDisable() {
    // Hiding the chain (its last checkpoint retires it, or the mission's time runs out) drops
    // the count-ups still running; the player has seen those bonuses, so they are paid at once
    // instead of lost, and the label that would have stayed on screen is taken away.
    if (gameObject().activeInHierarchy() || countingUp_.empty()) return;
    for (const int amount : countingUp_) creditBonus(amount);
    // Emptied after paying, so hiding the chain again does not credit the same amounts twice.
    countingUp_.clear();
    if (auto* label = checkPointMoney.get(); label && !label->gameObject().pendingDestroy())
        label->gameObject().setActive(false);
}

// Gate for the two chain-building operations; aid is the operation's name, used only in the
// warning.
bool WaypointController::configuring(const char* aid) const {
    if (configureMode == Switch::On) return true;
    Log::warning("Waypoint Controller on " + gameObject().path() + ": " + aid +
                 " does nothing while configure mode is off");
    return false;
}

void WaypointController::CalculateWaypoints() {
    if (!configuring("CalculateWaypoints")) return;
    // Raising a negative total to 0 matters because the cast to an unsigned size would turn -1
    // into a huge one. A smaller total drops the entries at the end of the list.
    waypointList.resize(static_cast<std::size_t>(std::max(TotalWaypoints, 0)));
    if (!waypointArrow) FindArrow();
    for (std::size_t i = 0; i < waypointList.size(); ++i) {
        WaypointComponents& entry = waypointList[i];
        // Filled entries are kept, so running this again only fills the gaps.
        if (entry.waypoint) continue;
        const std::string name = "Waypoint " + std::to_string(i + 1);
        entry.waypointName = name;
        Waypoint* checkpoint = nullptr;
        // A child already bearing the name is preferred over a new copy, which avoids duplicates
        // when the list was emptied but its objects remain.
        if (Transform* child = transform().find(name)) checkpoint = child->gameObject().getComponent<Waypoint>();
        if (!checkpoint) {
            GameObject* copy = Resources::instantiate("Waypoint");
            // The entry keeps its name but no waypoint, and ChangeTarget will warn when it gets
            // there.
            if (!copy) continue;
            copy->setName(name);
            checkpoint = copy->getComponent<Waypoint>();
            copy->transform().setParent(&transform());
            if (!checkpoint) {
                Log::warning("The \"Waypoint\" template has no Waypoint component");
                continue;
            }
            // Numbers count from 1 while the list counts from 0, so entry 0 becomes "Waypoint 1"
            // with number 1, as WaypointEvent expects.
            checkpoint->waypointNumber = static_cast<int>(i) + 1;
            checkpoint->waypointController = this;
            Log::info("Waypoint Controller created a new Waypoint: " + name);
        }
        entry.waypoint = checkpoint;
    }
    currentWaypoint = checkpointAt(0);
    CleanUpWaypoints();
}

void WaypointController::CleanUpWaypoints() {
    if (!configuring("CleanUpWaypoints")) return;
    Log::warning("Waypoint Controller: configure mode is on while the game runs; turn it off when the chain is done");
    Transform& t = transform();
    // A quick exit: with no more children than entries, the search for surplus checkpoints is
    // skipped.
    if (t.childCount() <= waypointList.size()) return;
    // Surplus objects are collected first and destroyed afterwards, because immediate destruction
    // during the loop would shift the child indices. With three entries, checkpoints numbered 4
    // and 5 are collected, while children without a Waypoint, such as the arrow target, are left
    // alone.
    std::vector<GameObject*> surplus;
    for (std::size_t i = 0; i < t.childCount(); ++i)
        if (auto* w = t.child(i)->gameObject().getComponent<Waypoint>();
            w && w->waypointNumber > static_cast<int>(waypointList.size()))
            surplus.push_back(&w->gameObject());
    for (GameObject* g : surplus) World::destroyImmediate(g);
}

} // namespace citydrive
