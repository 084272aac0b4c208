#pragma once
// A checkpoint chain: an ordered list of checkpoints of which one is shown at a time, with a
// guiding arrow that turns towards it. A checkpoint reached by a car runs the checkpoint
// handler (story missions: sound, counter, bonus, completion and reward; checkpoint races:
// counter, and at the 21st the ranking window, reward and experience), then the chain
// advances to the next checkpoint. After the last one the arrow is destroyed.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EventList.h"
#include "engine/ProcessValue.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/missions/Waypoint.h"

namespace citydrive {

enum class Switch { Off = 0, On = 1 };

// One entry of a chain's list.
struct WaypointComponents {
    std::string waypointName = "Waypoint Name";
    Ref<Waypoint> waypoint;
    EventList waypointEvent; // fired when the checkpoint is reached, before anything else

    static void describe(StructBuilder<WaypointComponents>& s);
};

class WaypointController : public Component {
public:
    CITYDRIVE_COMPONENT(WaypointController);
    // True from the moment a checkpoint race is finished; stops the race clock. The race clock
    // clears it when it wakes with its gameplay scene, so every race begins with it false.
    static inline ProcessValue<bool> stopgametime{false};

    // The chain.
    Ref<Transform> player;
    Switch configureMode = Switch::Off;
    float arrowTargetSmooth = 0;
    int TotalWaypoints = 0;
    std::vector<WaypointComponents> waypointList;
    Ref<GameObject> newWaypoint;
    std::string newWaypointName;
    int nextWP = 0;
    Ref<Transform> waypointArrow;
    Ref<Transform> currentWaypoint;
    Ref<Transform> arrowTarget;
    Ref<GameObject> checkPointCount;

    // The checkpoint handler.
    Ref<GameObject> RankingWindow, gameControllerWindow, gamePlayUi;
    Ref<RichText> moneyText;
    Ref<RichText> experincestarText;
    Ref<RichText> experincebarText; // carried by the scene, shown by nothing
    Ref<Slider> experinceSliderBar;
    int experinceStar = 0;
    Ref<GameObject> missionArea;
    Ref<GameObject> homeRespawn;
    Ref<GameObject> timer, levelTimer;
    Ref<GameObject> levelOneCompleteWindow;
    Ref<GameObject> levelThreeObj;
    Ref<GameObject> levelsixoneObj;
    Ref<GameObject> levelSixStoryWindow, levelSevenStoryWindow;
    AudioClipPtr checkpointSound;
    Ref<Text> checkPointMoney;
    int totalMoney = 0;
    Ref<GameObject> navigationHome;
    Ref<Text> CompleteMissionMoney, CompleteMissionTitle, CompleteTotalMissionMoney, BonusTextMissionMoney;
    int checkPointBouns = 0;

    // Shows the next checkpoint, or after the last one destroys the arrow.
    void ChangeTarget();
    // The checkpoint handler, called with the reached checkpoint's number before the advance.
    void WaypointEvent(int waypointEvent);
    // The bonus count-up, created bound to this chain and not yet started.
    Routine IncreaseTextAnimation();
    void FindArrow();
    void CreateArrow();
    // Shows the first checkpoint again.
    void Reset();
    // Authoring aid, only while configureMode is On (otherwise a warning and nothing else):
    // makes the list and the checkpoint objects match TotalWaypoints, and trims checkpoints
    // beyond the list.
    void CalculateWaypoints();
    void CleanUpWaypoints();

    static void describe(TypeBuilder<WaypointController>& t);

protected:
    void start() override;
    void update() override;
    void onDisable() override;

private:
    // Whether the authoring aid `aid` may change the chain (configure mode is on).
    bool configuring(const char* aid) const;
    Transform* checkpointAt(int index) const;
    void setCounterLabels(const std::string& text);
    void storyStep(int mission, int k);
    void raceStep(int k);
    void creditBonus(int amount);

    // The amounts of the bonus count-ups still running (their routines die with the object).
    std::vector<int> countingUp_;
};

} // namespace citydrive
