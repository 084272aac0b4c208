// Road coins and the jump counter: a coin collected by a car (sound, money, count-up, buzzes,
// ten seconds away), what does not collect it, several coins on one label, a coin switched off
// while away; the jump label from 80 frames in the air and the best-jump window after 250.
#include <gtest/gtest.h>

#include <set>

#include "ProgressTest.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "game/progress/CoinRotate.h"
#include "game/progress/CoinSystemRoad.h"
#include "game/progress/GroundJumpPoints.h"
#include "packages/vibration/Vibration.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Two coins on a shared label, and three movers kept well away until a test moves one in: a
// car with two colliders (its body and its roof, both tagged "car"), a motorbike and a hero.
const char* const kCoins = R"({"scene": "Coins", "objects": [
 {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
   {"name": "Money", "active": false, "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
 {"name": "Coin", "tag": "Coin", "position": [0, 1, 0], "components": [
   {"type": "SphereCollider", "radius": 1, "isTrigger": true}, {"type": "AudioSource"},
   {"type": "CoinSystemRoad", "moneyPower": 10, "checkpointSound": "coin", "checkPointMoney": "/Canvas/Money#Text"}],
  "children": [{"name": "Model", "components": [{"type": "CoinRotate"}, {"type": "MeshRenderer", "mesh": "cylinder"}]}]},
 {"name": "Coin2", "tag": "Coin", "position": [20, 1, 0], "components": [
   {"type": "SphereCollider", "radius": 1, "isTrigger": true}, {"type": "AudioSource"},
   {"type": "CoinSystemRoad", "moneyPower": 3, "checkpointSound": "coin", "checkPointMoney": "/Canvas/Money#Text"}],
  "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "mesh": "cylinder"}]}]},
 {"name": "Car", "tag": "car", "position": [0, 1, -50], "components": [
   {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [1.8, 1, 4]}],
  "children": [{"name": "Roof", "tag": "car", "position": [0, 0.8, 0],
                "components": [{"type": "BoxCollider", "size": [1.5, 0.5, 2]}]}]},
 {"name": "Motorbike", "tag": "Bike", "position": [0, 1, -80], "components": [
   {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "BoxCollider", "size": [0.6, 1, 2]}]},
 {"name": "Hero", "tag": "Player", "position": [0, 1, -110], "components": [
   {"type": "Rigidbody", "isKinematic": true, "useGravity": false}, {"type": "CapsuleCollider"}]}]})";

class Coins : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        loadSceneText(kCoins);
        step(2);
        Vibration::clearRequests();
        AudioSource::clearPlayed();
    }
    static CoinSystemRoad& coin(const char* name = "/Coin") { return *at(name)->getComponent<CoinSystemRoad>(); }
    // Moves a mover onto a point at once (kinematic: the physics follows at its next step).
    static void moveTo(const char* mover, const Vec3& p) { at(mover)->transform().setPosition(p); }
    static bool coinShows(const char* name = "/Coin") {
        return at(name)->getComponent<Collider>()->enabled() &&
               at(std::string(name) + "/Model")->getComponent<MeshRenderer>()->enabled();
    }
    // Moves a mover onto the first coin and runs frames until the coin is taken (its count-up
    // has just shown its first step).
    static void driveIn(const char* mover = "/Car") {
        moveTo(mover, {0, 1, 0});
        for (int frame = 0; frame < 5 && !coin().hidden(); ++frame) step(1);
    }
    // Runs frames until the shared label goes off, noting every text it showed.
    static std::vector<std::string> countUp() {
        std::vector<std::string> seen;
        for (int frame = 0; frame < 600 && shown("/Canvas/Money"); ++frame) {
            const std::string t = textAt("/Canvas/Money");
            if (seen.empty() || seen.back() != t) seen.push_back(t);
            step(1);
        }
        return seen;
    }
    static std::vector<std::string> counting(int to) {
        std::vector<std::string> out;
        for (int i = 0; i <= to; ++i) out.push_back(std::to_string(i) + "+");
        return out;
    }
};

TEST_F(Coins, ACarCollectsACoinPaysAtOnceCountsItUpAndTheCoinComesBackAfterTenSeconds) {
    Prefs::setInt("ToatlMoney", 50);
    driveIn();
    ASSERT_TRUE(coin().hidden());
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 60) << "paid when collected";
    EXPECT_FALSE(coinShows());
    const std::vector<std::string> seen = countUp();
    EXPECT_EQ(seen, counting(10));
    EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"coin"}) << "once, though both the car's colliders entered";
    EXPECT_EQ(Vibration::requestCount(), 11);
    EXPECT_EQ(Vibration::requests().front().milliseconds, 30);
    EXPECT_EQ(Log::count("This is CoinAnimation"), 11u);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 60) << "and nothing more at the end of the count";
    // Away for ten seconds (of which the count took some), then there again.
    moveTo("/Car", {0, 1, -50});
    stepSeconds(9.3);
    EXPECT_FALSE(coinShows());
    stepSeconds(0.8);
    EXPECT_TRUE(coinShows());
    moveTo("/Car", {0, 1, 0});
    step(3);
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 70);
}

TEST_F(Coins, ACoinPaysExactlyItsValueWhileOtherMoneyIsEarnedDuringTheCount) {
    Prefs::setInt("ToatlMoney", 0);
    driveIn();
    for (int frame = 0; frame < 10; ++frame) {
        Prefs::setInt("ToatlMoney", Prefs::getInt("ToatlMoney") + 7); // a bonus somewhere else
        step(1);
    }
    countUp();
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 10 + 70);
}

struct ValueCase {
    int value;
    int paid;
    std::vector<std::string> shown;
    long buzzes;
};

TEST_F(Coins, ZeroShowsOneStepAndANegativeValuePaysNothing) {
    const ValueCase cases[] = {{0, 0, {"0+"}, 1}, {-5, 0, {}, 0}, {2, 2, {"0+", "1+", "2+"}, 3}};
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.value);
        loadSceneText(kCoins);
        step(2);
        Vibration::clearRequests();
        Prefs::setInt("ToatlMoney", 100);
        coin().moneyPower = c.value;
        const long before = Vibration::requestCount();
        driveIn();
        EXPECT_TRUE(coin().hidden());
        EXPECT_EQ(countUp(), c.shown);
        EXPECT_EQ(Prefs::getInt("ToatlMoney"), 100 + c.paid);
        EXPECT_EQ(Vibration::requestCount() - before, c.buzzes);
        EXPECT_FALSE(shown("/Canvas/Money"));
    }
}

TEST_F(Coins, OnlyACarCollectsCoins) {
    for (const char* mover : {"/Motorbike", "/Hero"}) {
        SCOPED_TRACE(mover);
        moveTo(mover, {0, 1, 0});
        step(3);
        EXPECT_FALSE(coin().hidden());
        EXPECT_TRUE(coinShows());
        moveTo(mover, {0, 1, -200});
        step(3);
    }
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 0);
    EXPECT_TRUE(clipsPlayed().empty());
}

TEST_F(Coins, TheSharedLabelStaysOnUntilTheLastCoinHasCounted) {
    moveTo("/Car", {0, 1, 0});
    step(3);
    moveTo("/Car", {20, 1, 0}); // the second coin (3) while the first (10) still counts
    step(3);
    ASSERT_TRUE(coin("/Coin2").hidden());
    // The second coin's count ends first: the label stays on for the first one.
    int frames = 0;
    while (CoinSystemRoad::countingOn(*at("/Canvas/Money")->getComponent<Text>()) == 2 && frames++ < 600) step(1);
    EXPECT_TRUE(shown("/Canvas/Money"));
    countUp();
    EXPECT_FALSE(shown("/Canvas/Money"));
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 13);
}

TEST_F(Coins, ACoinSwitchedOffWhileAwayComesBackWhenShownAgain) {
    moveTo("/Car", {0, 1, 0});
    step(3);
    moveTo("/Car", {0, 1, -50});
    step(3);
    ASSERT_FALSE(coinShows());
    at("/Coin")->setActive(false); // its return routine stops with it
    stepSeconds(12);
    at("/Coin")->setActive(true);
    EXPECT_TRUE(coinShows());
    EXPECT_FALSE(coin().hidden());
    EXPECT_FALSE(shown("/Canvas/Money")) << "its count, stopped too, let go of the label";
}

TEST_F(Coins, TheModelSpinsFiveDegreesAFrame) {
    Transform& model = at("/Coin/Model")->transform();
    const Quat before = model.localRotation();
    step(9);
    const Quat turned = glm::inverse(before) * model.localRotation();
    EXPECT_NEAR(math::toEuler(turned).y, 45, 0.01f);
}

// ---------------------------------------------------------------------------- jumps

const char* const kJump = R"({"scene": "Jump", "objects": [
 {"name": "Road", "components": [{"type": "BoxCollider", "size": [10, 1, 10]}]},
 {"name": "Checkpoint", "tag": "Checkpoint", "position": [40, 0, 0],
  "components": [{"type": "BoxCollider", "isTrigger": true}]},
 {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
   {"name": "JumpLabel", "active": false, "components": [{"type": "RectTransform"}, {"type": "RichText"}]},
   {"name": "BestJump", "active": false, "components": [{"type": "RectTransform"}, {"type": "BestJumpWindow"}]}]},
 {"name": "Sensor", "position": [100, 50, 0], "components": [
   {"type": "GroundJumpPoints", "jumpTextPoint": "/Canvas/JumpLabel#RichText", "bestJumpWindow": "/Canvas/BestJump"}]}]})";

class Jumps : public ProgressTest {
protected:
    void SetUp() override {
        ProgressTest::SetUp();
        loadSceneText(kJump);
        jump = at("/Sensor")->getComponent<GroundJumpPoints>();
        road = at("/Road")->getComponent<Collider>();
        checkpoint = at("/Checkpoint")->getComponent<Collider>();
        takeOff();
    }
    // On the road for a frame, then off it: the frames in the air count from here.
    void takeOff() {
        jump->onTriggerEnter(*road);
        step(1);
        jump->onTriggerExit(*road);
    }
    GroundJumpPoints* jump = nullptr;
    Collider* road = nullptr;
    Collider* checkpoint = nullptr;
};

TEST_F(Jumps, TheLabelShowsFromEightyFramesInTheAir) {
    step(79);
    EXPECT_EQ(jump->point, 79);
    EXPECT_FALSE(shown("/Canvas/JumpLabel"));
    step(1);
    EXPECT_TRUE(shown("/Canvas/JumpLabel"));
    EXPECT_EQ(textAt("/Canvas/JumpLabel"), "Jump 80+");
    step(5);
    EXPECT_EQ(textAt("/Canvas/JumpLabel"), "Jump 85+");
    jump->onTriggerEnter(*road);
    step(1);
    EXPECT_EQ(jump->point, 0);
    EXPECT_FALSE(shown("/Canvas/JumpLabel"));
    EXPECT_FALSE(shown("/Canvas/BestJump"));
}

struct LandingCase {
    int frames;
    bool window;
};

TEST_F(Jumps, LandingAfterMoreThanTwoHundredFiftyFramesOpensTheBestJumpWindowForTwoSeconds) {
    for (const LandingCase& c : {LandingCase{250, false}, LandingCase{251, true}}) {
        SCOPED_TRACE(c.frames);
        Log::clear();
        step(c.frames);
        ASSERT_EQ(jump->point, c.frames);
        jump->onTriggerEnter(*road); // the landing
        EXPECT_EQ(shown("/Canvas/BestJump"), c.window);
        EXPECT_EQ(Log::count("goodJump" + std::to_string(c.frames)), c.window ? 1u : 0u);
        step(1);
        jump->onTriggerExit(*road); // off again
    }
    // While it shows, the count is held at 0 and the label is off, even in the air.
    step(100);
    EXPECT_EQ(jump->point, 0);
    EXPECT_FALSE(shown("/Canvas/JumpLabel"));
    const double opened = Time::time() - 101 * kFrame;
    while (shown("/Canvas/BestJump") && Time::time() < opened + 3) step(1);
    EXPECT_NEAR(Time::time() - opened, 2.0, 2.5 * kFrame) << "it closed itself two seconds after it opened";
    step(3);
    EXPECT_EQ(jump->point, 3);
}

TEST_F(Jumps, TouchingAnyTriggerInTheAirAfterALongJumpOpensTheWindowWithoutLanding) {
    step(260);
    jump->onTriggerEnter(*checkpoint);
    EXPECT_TRUE(shown("/Canvas/BestJump"));
    EXPECT_FALSE(jump->ground) << "a checkpoint is not ground";
}

TEST_F(Jumps, LeavingOneRoadPieceForTheNextIsNotLeavingTheGround) {
    Collider* next = at("/Checkpoint")->getComponent<Collider>();
    at("/Checkpoint")->setTag("Untagged"); // another road piece
    jump->onTriggerEnter(*road);
    jump->onTriggerEnter(*next);
    jump->onTriggerExit(*road);
    step(5);
    EXPECT_TRUE(jump->ground);
    EXPECT_EQ(jump->point, 0);
    jump->onTriggerExit(*next);
    step(5);
    EXPECT_EQ(jump->point, 5);
}

} // namespace
