// Breakables and crates: health worn down by contacts and shots, the named message that
// reaches the object and its ancestors, one broken copy however many contacts come in the
// step it breaks in, and crates that burst only under a car.
// The broken versions are templates of tests/fixtures/props.
#include <gtest/gtest.h>

#include <string>

#include "engine/Assets.h"
#include "engine/Messages.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/props/BreakObject.h"
#include "game/props/Box.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class Breakables : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Assets::setRoot(std::string(CITYDRIVE_TEST_FIXTURES) + "/props");
    }
    // Counts only top-level objects not yet marked for destruction, so a part inside a broken copy
    // that shares its name does not add to the total.
    static int countNamed(const std::string& name) {
        int n = 0;
        World::forEachObject([&](GameObject& g) {
            if (g.name() == name && !g.pendingDestroy() && !g.transform().parent()) ++n;
        });
        return n;
    }
    // Looks the object up afresh on each call and dereferences it without a check, so after a step
    // that may have broken it a test asserts at() first.
    static BreakObject& barrier(const char* path = "/Barrier") { return *at(path)->getComponent<BreakObject>(); }
    // Calls the contact handler directly with an empty collision: the 40 points a contact costs do
    // not depend on contact points or speed, and no physics step is needed.
    static void touch(BreakObject& b) { b.onCollisionEnter(Collision{}); }
};

// The position off the origin and the 30 degree turn let a test tell a copy made in the barrier's
// place from one left at a default pose.
const char* kBarrier = R"({"scene": "Street", "objects": [
    {"name": "Barrier", "position": [3, 0, 4], "rotation": [0, 30, 0], "components": [
        {"type": "BoxCollider", "size": [2, 1, 0.4]}, {"type": "BreakObject", "health": 100, "destroyed_ob": "BrokenBarrier"}]}]})";

TEST_F(Breakables, HealthOfAHundredBreaksOnTheThirdContactIntoItsBrokenVersionInItsPlace) {
    loadSceneText(kBarrier);
    step(1);
    // Each contact costs 40: 100 - 40 = 60, then 60 - 40 = 20. Both are above zero, so the barrier
    // still stands.
    const float expected[] = {60, 20};
    for (float health : expected) {
        touch(barrier());
        step(1);
        ASSERT_TRUE(at("/Barrier"));
        EXPECT_EQ(barrier().health, health);
        EXPECT_EQ(countNamed("BrokenBarrier"), 0);
    }
    touch(barrier());
    // 20 - 40 = -20: health is not held at zero. It can still be read here because the object
    // stays in the world until the step below ends the frame.
    EXPECT_EQ(barrier().health, -20);
    step(1);
    EXPECT_EQ(at("/Barrier"), nullptr);
    ASSERT_EQ(countNamed("BrokenBarrier"), 1);
    GameObject* broken = World::find("BrokenBarrier");
    EXPECT_EQ(broken->transform().position(), Vec3(3, 0, 4));
    EXPECT_NEAR(broken->transform().eulerAngles().y, 30, 1e-3f);
}

TEST_F(Breakables, SeveralContactsAndShotsInTheStepItBreaksInMakeOneBrokenCopy) {
    loadSceneText(kBarrier);
    step(1);
    barrier().health = 30;
    // Three colliders touching it in one physics step, then a shot: the object is not gone
    // until the frame ends.
    touch(barrier());
    // The first contact already took health from 30 to -10, so the calls from here on reach an
    // object that has broken but still exists.
    touch(barrier());
    touch(barrier());
    barrier().GetBulletDamage(40);
    step(1);
    EXPECT_EQ(countNamed("BrokenBarrier"), 1);
    EXPECT_EQ(at("/Barrier"), nullptr);
}

TEST_F(Breakables, AtZeroHealthFromTheSceneContactsDoNothingButAShotOfAnyDamageBreaksIt) {
    loadSceneText(kBarrier);
    step(1);
    barrier().health = 0;
    for (int i = 0; i < 5; ++i) touch(barrier());
    step(1);
    ASSERT_TRUE(at("/Barrier"));
    EXPECT_EQ(barrier().health, 0);
    // Taking 0 from 0 leaves health at 0, and a shot breaks the object at that value, whereas the
    // contacts above neither lowered it nor broke anything.
    barrier().GetBulletDamage(0);
    step(1);
    EXPECT_EQ(at("/Barrier"), nullptr);
    EXPECT_EQ(countNamed("BrokenBarrier"), 1);
}

TEST_F(Breakables, TheDamageMessageGoesToTheObjectAndEachAncestorAndNeedsNoReceiver) {
    loadSceneText(R"({"scene": "Stack", "objects": [
        {"name": "Gate", "components": [{"type": "BreakObject", "health": 200}], "children": [
            {"name": "Frame", "children": [
                {"name": "Panel", "components": [{"type": "BoxCollider"}, {"type": "BreakObject", "health": 100}]}]}]}]})");
    step(1);
    // One touch costs Panel 40 (100 to 60) and Gate 40 (200 to 160). Frame, between them, has no
    // BreakObject and does not stop the message.
    touch(barrier("/Gate/Frame/Panel"));
    EXPECT_EQ(barrier("/Gate/Frame/Panel").health, 60);
    EXPECT_EQ(barrier("/Gate").health, 160) << "the ancestor two levels up took it too";
    // The result is the number of receivers: going up from Frame only Gate answers. This takes
    // Gate from 160 to 120, and the last check shows that the two unanswered sends took nothing
    // more.
    EXPECT_EQ(Messages::sendUpwards(*at("/Gate/Frame"), "GetBulletDamage", Messages::floatArg(40)), 1);
    EXPECT_EQ(Messages::sendUpwards(*at("/Gate/Frame"), "NoSuchOperation", Messages::floatArg(40)), 0);
    EXPECT_EQ(Messages::send(*at("/Gate"), "GetBulletDamage"), 0) << "no argument: not the float operation";
    EXPECT_EQ(barrier("/Gate").health, 120);
}

TEST_F(Breakables, AContactFromARealBodyWearsItDown) {
    loadSceneText(R"({"scene": "Street", "objects": [
        {"name": "Barrier", "position": [0, 0.5, 0], "components": [
            {"type": "BoxCollider", "size": [2, 1, 0.4]}, {"type": "BreakObject", "health": 100, "destroyed_ob": "BrokenBarrier"}]},
        {"name": "Ball", "position": [0, 3, 0], "components": [{"type": "Rigidbody", "mass": 20}, {"type": "SphereCollider", "radius": 0.3}]}]})");
    // The ball's underside starts at 2.7 and the barrier's top is at 1, a fall of 1.7 m that takes
    // roughly 0.6 s. The time left over would expose a contact that goes on costing health.
    stepSeconds(1.5);
    ASSERT_TRUE(at("/Barrier"));
    EXPECT_EQ(barrier().health, 60) << "one landing, one contact";
}

const char* kCrate = R"({"scene": "Yard", "objects": [
    {"name": "Crate", "position": [1, 0.5, 2], "components": [{"type": "BoxCollider", "size": [1, 1, 1], "isTrigger": true},
        {"type": "Box", "destoryBox": "CrateBits"}]},
    {"name": "Hero", "tag": "Player", "position": [1, 0.5, 8], "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [0.6, 1, 0.6]}]},
    {"name": "Car", "tag": "car", "position": [1, 0.5, -8], "components": [{"type": "Rigidbody", "isKinematic": true},
        {"type": "BoxCollider", "size": [1.8, 1, 4]}], "children": [
        {"name": "Cabin", "components": [{"type": "BoxCollider", "size": [1.5, 0.5, 2]}]}]}]})";

TEST_F(Breakables, ACrateStaysWholeUnderTheHeroAndBurstsOnceUnderACar) {
    loadSceneText(kCrate);
    step(1);
    at("/Hero")->transform().setPosition(Vec3(1, 0.5f, 2));
    stepSeconds(0.2);
    ASSERT_TRUE(at("/Crate")) << "the hero on foot is not a car";
    EXPECT_EQ(countNamed("CrateBits"), 0);
    // The car's chassis and its untagged cabin enter together: only the chassis is a car,
    // and the crate bursts once.
    at("/Hero")->transform().setPosition(Vec3(1, 0.5f, 8));
    // The hero has left the trigger before the car arrives, so the burst can only come from the
    // car.
    at("/Car")->transform().setPosition(Vec3(1, 0.5f, 2));
    stepSeconds(0.2);
    EXPECT_EQ(at("/Crate"), nullptr);
    ASSERT_EQ(countNamed("CrateBits"), 1);
    EXPECT_EQ(World::find("CrateBits")->transform().position(), Vec3(1, 0.5f, 2));
}

TEST_F(Breakables, TwoCarsEnteringInOneStepBurstTheCrateOnce) {
    loadSceneText(kCrate);
    step(1);
    Box& crate = *at("/Crate")->getComponent<Box>();
    Collider& car = *at("/Car")->getComponent<Collider>();
    crate.onTriggerEnter(car);
    crate.onTriggerEnter(car);
    // Both enters came with no step between them, so the crate is still there to be asked and
    // already reports its burst before the frame ends.
    EXPECT_TRUE(crate.burst());
    step(1);
    EXPECT_EQ(countNamed("CrateBits"), 1);
}

} // namespace
