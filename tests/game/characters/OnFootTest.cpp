// The hero and the dog on foot, on a small fixture: camera-relative walking, the jump rule and
// each character's jump sound, the shot (magazine, trigger, push, tile punch) and its edge
// cases, the punch key, the sit-button contact rules and the follow camera that stops in front
// of walls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "game/characters/CharacterFollowCamera.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/props/GunBullets.h"
#include "game/props/ScaleTiles.h"
#include "packages/vibration/Vibration.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// A character at (x, 0, z): body, capsule, animator (the built-in locomotion, or `controller`),
// mover, control and its sound.
std::string character(const std::string& name, float x, float z, const std::string& controller = "\"Locomotion\"") {
    // The exact name decides which character is built: this one gets the hero's sound component
    // and its reference on the mover, and any other name gets the dog's. The name is also the
    // object's root path, so it must match what hero(), dog() and played() look up.
    const bool hero = name == "ThirdPersonControllerOwn";
    const std::string sound = hero ? R"({"type": "CorvanSound", "corvanAudioSource": ".#AudioSource", "jump": "jump",
                                         "shoot": "shot", "punch": "punch"})"
                                   : R"({"type": "PeskoDogSound", "peskoAudioSource": ".#AudioSource", "jump": "dog_jump"})";
    // The capsule is 1.8 high and centred at 0.9, so its lower end starts at y = 0.02, just above
    // ground whose top is at 0. `controller` is pasted in as raw JSON: a built-in name has to
    // bring its own quotes, as the default does, while a whole controller object goes in without
    // them.
    return R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", 0.02, " + std::to_string(z) +
           R"(], "components": [
        {"type": "Rigidbody", "mass": 70},
        {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
        {"type": "Animator", "controller": )" + controller + R"(},
        {"type": "AudioSource"},
        {"type": "ThirdPersonCharacter", "m_Animator": ".#Animator", "m_JumpPower": 6, )" +
           (hero ? R"("mTS": ".#CorvanSound")" : R"("peskoDogSound": ".#PeskoDogSound")") + R"(},
        {"type": "ThirdPersonUserControl", "playerSitButton": "/SitCar", "playerSitBikeButton": "/SitBike",
         "playerSitBiCycleButton": "/SitBicycle"},
        )" + sound + "]}";
}

// This holds two root objects joined by a comma, ready to be pasted into an object list. The seven
// bullets must be the magazine's first children, because the shooting test counts them as child 0
// to 6.
const char* const kMagazine = R"({"name": "Magazine", "components": [{"type": "GunBullets"}], "children": [
    {"name": "B1"}, {"name": "B2"}, {"name": "B3"}, {"name": "B4"}, {"name": "B5"}, {"name": "B6"}, {"name": "B7"}]},
  {"name": "ShotTile", "scale": [2, 2, 2], "components": [{"type": "ScaleTiles"}]})";

// The buttons start inactive, so one found active later was shown by a contact. Their names have
// to match the paths given to ThirdPersonUserControl in character().
const char* const kButtons = R"({"name": "SitCar", "active": false}, {"name": "SitBike", "active": false},
  {"name": "SitBicycle", "active": false})";

// The angles are in degrees: x tilts the view, with 90 looking straight down and -30 up at the
// sky, and y turns it, with 0 looking along +z and 90 along +x.
std::string camera(const Vec3& at, const Vec3& euler) {
    // snprintf cuts a longer text instead of running past the buffer, but a cut text would no
    // longer be valid JSON. %g keeps six significant digits, so the six numbers stay short enough
    // to fit.
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  R"({"name": "Eye", "tag": "MainCamera", "position": [%g, %g, %g], "rotation": [%g, %g, %g],
                      "components": [{"type": "Camera"}]})",
                  at.x, at.y, at.z, euler.x, euler.y, euler.z);
    return buf;
}

// The box is 2 high and centred at y = -1, which puts its top face at y = 0, where the characters
// stand. It reaches 30 m from the origin along x and z.
const char* const kGround = R"({"name": "Ground", "components": [{"type": "BoxCollider", "size": [60, 2, 60],
  "center": [0, -1, 0]}]})";

class OnFoot : public WorldTest {
protected:
    void TearDown() override {
        // Input is static state. A failed ASSERT leaves a test before it clears its axis override,
        // and without this reset the held axis would drive the next test's character.
        Input::reset();
        WorldTest::TearDown();
    }
    // The objects, with the sit buttons the characters' controls refer to.
    static void load(const std::string& objects) {
        // The buttons and a comma come first, so `objects` must hold at least one object and have
        // no comma at either end.
        loadSceneText(std::string(R"({"objects": [)") + kButtons + "," + objects + "]}");
        step(30); // standing on the ground
    }
    static GameObject* hero() { return at("/ThirdPersonControllerOwn"); }
    static GameObject* dog() { return at("/ThirdPersonControllerDog"); }
    static Animator& animatorOf(GameObject* g) { return *g->getComponent<Animator>(); }
    static int played(const std::string& path, const std::string& clip) {
        int n = 0;
        // The comparison adds 1 or 0, so only sounds that match both the object and the clip are
        // counted. That keeps the hero's and the dog's jumps apart when both sound in the same
        // step.
        for (const PlayedSound& s : AudioSource::played()) n += s.objectPath == path && s.clip == clip;
        return n;
    }
    // The key goes down for one frame.
    static void press(KeyCode k) {
        Input::setKey(k, true);
        step(1);
        // The second step runs with the key up. Without it, repeated calls would look like one
        // held key rather than separate presses, and the magazine test relies on eight of them.
        Input::setKey(k, false);
        step(1);
    }
};

TEST_F(OnFoot, PushingUpWalksAwayFromTheCameraWhicheverWayItLooks) {
    struct Case {
        const char* name;
        Vec3 euler;      // the camera's
        Vec3 expected;   // the way walked
    } cases[] = {
        {"camera facing north", {10, 0, 0}, {0, 0, 1}},
        {"camera facing east", {10, 90, 0}, {1, 0, 0}},
        // Straight down the camera has no forward on the ground: its up shows the way.
        {"camera straight above", {90, 0, 0}, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(std::string(kGround) + "," + character("ThirdPersonControllerOwn", 0, 0) + "," +
             camera({0, 12, -8}, c.euler));
        const Vec3 start = hero()->transform().position();
        Input::setAxisOverride("Vertical", 1);
        stepSeconds(2);
        Input::clearAxisOverride("Vertical");
        const Vec3 moved = hero()->transform().position() - start;
        // With the camera straight down, its forward flattened onto the ground has no length, and
        // normalizing that would give NaN. This check stops there with a clear cause instead of a
        // failed distance.
        ASSERT_TRUE(std::isfinite(moved.x) && std::isfinite(moved.z));
        // The dot product measures progress along the expected direction only. More than 4 m in
        // two seconds means over 2 m/s on average, so a walk in a wrong direction cannot pass.
        EXPECT_GT(glm::dot(moved, c.expected), 4.0f) << moved.x << ", " << moved.z;
        EXPECT_LT(std::fabs(moved.y), 0.1f);
        // Clearing the override runs no step, so the animator still holds the value from the last
        // walking frame.
        EXPECT_GT(animatorOf(hero()).getFloat("Forward"), 0.8f);
    }
}

TEST_F(OnFoot, EachCharacterJumpsWithItsOwnSoundAndTheAirborneSpeedIsLogged) {
    load(std::string(kGround) + "," + character("ThirdPersonControllerOwn", 0, 0) + "," +
         character("ThirdPersonControllerDog", 4, 0) + "," + camera({0, 3, -8}, {10, 0, 0}));
    // The list is emptied after loading, so the counts below cover this one press only.
    AudioSource::clearPlayed();
    Input::pressButton("Jump");
    // Two steps are needed because the frame step only records the request and the following
    // physics step carries it out. Both controls read the same Input, so a single press lifts both
    // characters.
    step(2);
    EXPECT_GT(hero()->getComponent<Rigidbody>()->velocity().y, 3.0f);
    EXPECT_GT(dog()->getComponent<Rigidbody>()->velocity().y, 3.0f);
    EXPECT_EQ(played("/ThirdPersonControllerOwn", "jump"), 1);
    EXPECT_EQ(played("/ThirdPersonControllerDog", "dog_jump"), 1);
    EXPECT_EQ(played("/ThirdPersonControllerDog", "jump"), 0);
    EXPECT_TRUE(Log::contains("Jump"));
    stepSeconds(2);
    EXPECT_TRUE(hero()->getComponent<ThirdPersonCharacter>()->isGrounded());
    EXPECT_TRUE(animatorOf(hero()).isInState("Grounded"));
}

TEST_F(OnFoot, AJumpAskedForOutsideGroundedIsDroppedAfterOnePhysicsStep) {
    // A landing the base layer stays in for half a second before it is "Grounded" again.
    const std::string controller = R"({"parameters": [{"name": "Forward", "type": "Float"},
        {"name": "Turn", "type": "Float"}, {"name": "Jump", "type": "Float"}, {"name": "JumpLeg", "type": "Float"},
        {"name": "Crouch", "type": "Bool"}, {"name": "OnGround", "type": "Bool", "default": true},
        {"name": "Punch", "type": "Bool"}],
      "layers": [{"name": "Base Layer", "defaultState": "Landing",
        "states": [{"name": "Landing"}, {"name": "Grounded", "rootMotion": 1}],
        "transitions": [{"from": "Landing", "to": "Grounded", "hasExitTime": true, "exitTime": 0.5}]}]})";
    // The scene is loaded directly because load() would run 30 steps before the press and use up
    // landing time. Six steps leave the animator in Landing, which the check below confirms.
    loadSceneText(std::string(R"({"objects": [)") + kButtons + "," + kGround + "," +
                  character("ThirdPersonControllerOwn", 0, 0, controller) + "," + camera({0, 3, -8}, {10, 0, 0}) +
                  "]}");
    step(6);
    ASSERT_TRUE(animatorOf(hero()).isInState("Landing"));
    auto* control = hero()->getComponent<ThirdPersonUserControl>();
    Input::pressButton("Jump");
    step(1); // the frame step asks for the jump
    EXPECT_TRUE(control->m_Jump);
    step(1); // the next physics step drops it
    EXPECT_FALSE(control->m_Jump);
    // One second outlasts the landing. A request that had been kept would fire once the state is
    // Grounded, so the low upward speed and the missing sound show that it was really dropped.
    stepSeconds(1);
    ASSERT_TRUE(animatorOf(hero()).isInState("Grounded"));
    EXPECT_LT(hero()->getComponent<Rigidbody>()->velocity().y, 0.5f);
    EXPECT_EQ(played("/ThirdPersonControllerOwn", "jump"), 0);
}

TEST_F(OnFoot, SevenShotsEmptyTheMagazineTheEighthShowsSixAndEveryShotPunchesTheTile) {
    load(std::string(kGround) + "," + character("ThirdPersonControllerOwn", 0, 0) + "," + kMagazine + "," +
         camera({0, 3, -8}, {-30, 0, 0}));  // looking at the sky: the shots hit nothing
    GunBullets* m = GunBullets::gunBullet.get();
    ASSERT_NE(m, nullptr);
    Vibration::clearRequests();
    for (int shot = 1; shot <= 8; ++shot) {
        SCOPED_TRACE(shot);
        press(KeyCode::M);
        int shown = 0;
        for (std::size_t i = 0; i < 7; ++i) shown += m->transform().child(i)->gameObject().activeSelf();
        // Shots 1 to 6 leave 7 - shot bullets showing, 6 down to 1. At shot 7 the remainder is 0
        // and the formula would give 7, hence the separate 0 for the empty magazine. Shot 8 has
        // remainder 1 and shows 6, the first shot of a refilled magazine.
        EXPECT_EQ(shown, shot == 7 ? 0 : 7 - shot % 7);
    }
    // The list was cleared just before the loop, so this means one request for each of the eight
    // shots, including the one that empties the magazine and the one after it.
    EXPECT_EQ(Vibration::requests().size(), 8u);
    EXPECT_TRUE(animatorOf(hero()).getBool("Shoot"));
}

TEST_F(OnFoot, AShotPushesAShootableAlongItsHitPointsDirectionFromTheWorldOrigin) {
    // In the first case the face is at z = 0.5 - 0.5 = 0 and the ray runs along +z from x = 10, so
    // it hits (10, 0, 0). Normalized, that point gives (1, 0, 0), at right angles to the ray. In
    // the second case the hit point is (0, 0, 0), which has no direction.
    struct Case {
        const char* name;
        Vec3 eye;       // the camera, looking north at the box's south face
        Vec3 boxCentre; // size 1: the face is at z = centre - 0.5
        Vec3 push;      // unit direction, or zero
    } cases[] = {
        {"hit at (10, 0, 0): pushed east, not along the ray", {10, 0, -10}, {10, 0, 0.5f}, {1, 0, 0}},
        {"hit at the origin: no direction, no push", {0, 0, -10}, {0, 0, 0.5f}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char box[300];
        // Gravity is off and nothing else touches the box, so the velocity read after the shot
        // comes from the push alone.
        std::snprintf(box, sizeof box, R"({"name": "Box", "position": [%g, %g, %g], "components": [
            {"type": "BoxCollider", "size": [1, 1, 1]}, {"type": "Rigidbody", "mass": 1, "useGravity": false},
            {"type": "Shootabble"}]})", c.boxCentre.x, c.boxCentre.y, c.boxCentre.z);
        // The hero stands aside on his own ground, out of the ray's way.
        load(R"({"name": "Ground", "position": [-20, 0, 0], "components": [{"type": "BoxCollider",
               "size": [6, 2, 6], "center": [0, -1, 0]}]},)" + character("ThirdPersonControllerOwn", -20, 0) + "," +
             kMagazine + "," + box + "," + camera(c.eye, {0, 0, 0}));
        press(KeyCode::M);
        const Vec3 v = at("/Box")->getComponent<Rigidbody>()->velocity();
        // Normalizing the zero hit point of the second case would give NaN, which would then
        // spread into the body's velocity.
        ASSERT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        if (c.push == Vec3(0)) {
            EXPECT_LT(glm::length(v), 1e-3f);
        } else {
            // The length is asserted first because normalizing a velocity near zero would make the
            // direction below meaningless.
            ASSERT_GT(glm::length(v), 0.5f);
            // A dot product of unit vectors above 0.99 allows about 8 degrees between them.
            EXPECT_GT(glm::dot(glm::normalize(v), c.push), 0.99f);
        }
    }
}

TEST_F(OnFoot, WithoutAMagazineTheShotStopsBeforeTheTriggerAndTheTile) {
    // The tile is in the scene although the magazine is not. The empty vibration list at the end
    // therefore shows that the shot stopped early, not that there was nothing to punch.
    load(std::string(kGround) + "," + character("ThirdPersonControllerOwn", 0, 0) +
         R"(, {"name": "ShotTile", "components": [{"type": "ScaleTiles"}]},)" + camera({0, 3, -8}, {-30, 0, 0}));
    ASSERT_EQ(GunBullets::gunBullet.get(), nullptr);
    Vibration::clearRequests();
    press(KeyCode::M);
    EXPECT_FALSE(animatorOf(hero()).getBool("Shoot"));
    EXPECT_TRUE(Vibration::requests().empty());
}

TEST_F(OnFoot, TheDogNeverShootsAndKeyLPunchesUntilThePunchIsTurnedOff) {
    load(std::string(kGround) + "," + character("ThirdPersonControllerDog", 0, 0) + "," + kMagazine + "," +
         camera({0, 3, -8}, {-30, 0, 0}));
    press(KeyCode::M);
    EXPECT_EQ(GunBullets::gunBullet.get()->bullets, 0);
    EXPECT_FALSE(animatorOf(dog()).getBool("Shoot"));
    press(KeyCode::L);
    EXPECT_TRUE(animatorOf(dog()).getBool("Punch"));
    // The key is already up when these steps begin, so neither its release nor the passing of time
    // ends the punch. Only the call below does.
    step(30);
    EXPECT_TRUE(animatorOf(dog()).getBool("Punch")); // nothing else turns it off
    dog()->getComponent<ThirdPersonCharacter>()->CharacterPunchOff();
    EXPECT_FALSE(animatorOf(dog()).getBool("Punch"));
}

TEST_F(OnFoot, TouchingAVehicleShowsItsSitButtonToTheHeroOnlyAndLeavingHidesIt) {
    struct Case {
        const char* tag;
        bool trigger;
        const char* button;
        const char* line;
    } cases[] = {
        {"car", false, "/SitCar", "This Is cAR"},
        {"Bike", false, "/SitCar", "This Is Bike"},  // a motorbike's body shows the car's button
        {"Bike", true, "/SitBike", "This Is Bike"},
        {"bicycle", true, "/SitBicycle", "This Is bicyle"},
    };
    for (const Case& c : cases) {
        for (const char* who : {"ThirdPersonControllerOwn", "ThirdPersonControllerDog"}) {
            SCOPED_TRACE(std::string(c.tag) + (c.trigger ? " zone, " : " body, ") + who);
            // A body 2 m deep, or a zone 5 m deep that the walk ends inside.
            const std::string vehicle = std::string(R"({"name": "Vehicle", "tag": ")") + c.tag +
                                        R"(", "position": [0, 0.8, 3], "components": [{"type": "BoxCollider",
                "size": [2, 1.6, )" + (c.trigger ? "5" : "2") + R"(], "isTrigger": )" + (c.trigger ? "true" : "false") +
                                        R"(}, {"type": "Rigidbody", "isKinematic": true}]})";
            load(std::string(kGround) + "," + character(who, 0, 0) + "," + vehicle + "," +
                 camera({0, 3, -8}, {10, 0, 0}));
            // Clearing after the load makes sure the line found below was logged during this
            // approach. Both characters log it, but only the hero gets the button.
            Log::clear();
            Input::setAxisOverride("Vertical", 1);
            stepSeconds(1.2);
            const bool isHero = std::string(who) == "ThirdPersonControllerOwn";
            EXPECT_TRUE(Log::contains(c.line));
            EXPECT_EQ(at(c.button)->activeSelf(), isHero);
            // The camera still looks north, so -1 walks the character back towards -z. It walks
            // back for more than twice as long as it approached, which ends the contact in each
            // case.
            Input::setAxisOverride("Vertical", -1);
            stepSeconds(2.5);
            Input::clearAxisOverride("Vertical");
            EXPECT_FALSE(at(c.button)->activeSelf());
        }
    }
}

TEST_F(OnFoot, TheFollowCameraStopsInFrontOfAWallBehindTheCharacter) {
    const std::string rig = R"({"name": "Rig", "components": [{"type": "CharacterFollowCamera",
        "target": "/ThirdPersonControllerOwn", "distance": 5, "height": 1.6, "pitch": 10}], "children": [
        {"name": "Pivot", "children": [{"name": "Arm", "children": [{"name": "Lens", "tag": "MainCamera",
         "components": [{"type": "Camera"}]}]}]}]})";
    // The wall is 0.4 thick around z = -2.5, so it fills z = -2.7 to -2.3, and it stands from y =
    // 0 to 4, across the camera's way. Its near face is the -2.3 that the lens must stay in front
    // of.
    const std::string wall = R"({"name": "Wall", "position": [0, 2, -2.5], "components": [{"type": "BoxCollider",
        "size": [10, 4, 0.4]}]})";
    for (bool walled : {false, true}) {
        SCOPED_TRACE(walled ? "a wall 2.5 m behind" : "open ground");
        load(std::string(kGround) + "," + character("ThirdPersonControllerOwn", 0, 0) + "," + rig +
             (walled ? "," + wall : std::string()));
        const auto* cam = at("/Rig")->getComponent<CharacterFollowCamera>();
        const Vec3 lens = at("/Rig/Pivot/Arm/Lens")->transform().position();
        if (walled) {
            EXPECT_LT(cam->currentDistance(), 2.5f);
            EXPECT_GT(lens.z, -2.3f) << "the camera is in or behind the wall";
        } else {
            // With nothing in the way the configured distance is kept in full, so the ground
            // itself must not count as an obstacle. Five metres at a pitch of 10 degrees reach
            // about 4.9 m back, hence the limit of -4 below.
            EXPECT_FLOAT_EQ(cam->currentDistance(), 5.0f);
            EXPECT_LT(lens.z, -4.0f);
        }
        // Looking at the character from behind and above, whatever the wall.
        EXPECT_GT(lens.y, 1.2f);
    }
}

} // namespace
