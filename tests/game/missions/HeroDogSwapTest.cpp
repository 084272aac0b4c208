// The hero and dog swap on the real City: the dog button only opens the offer panel, a paid-out
// unlock swaps on the next frame and is used up, the swap back is free, the one left behind
// stands frozen, an unlock that comes while the hero is in a vehicle waits for him, and two
// payouts give two swaps.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "game/ads/AdMobManager.h"
#include "game/characters/ThirdPersonCharacter.h"
#include "game/characters/ThirdPersonUserControl.h"
#include "game/vehicles/CarSittingSystem.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class HeroDogSwap : public WorldTest {
protected:
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    static GameObject* hero() { return at("/ThirdPersonControllerOwn"); }
    static GameObject* dog() { return at("/ThirdPersonControllerDog"); }
    static bool controlled(GameObject* c) {
        return c->getComponent<ThirdPersonUserControl>()->enabled() &&
               c->getComponent<ThirdPersonCharacter>()->enabled() && !c->getComponent<Rigidbody>()->isKinematic;
    }
    static std::string mainCamera() {
        const Camera* c = Camera::main();
        return c ? c->gameObject().path() : "none";
    }
    static void pressButton(const char* name) {
        Input::pressButton(name);
        step(1);
    }
};

TEST_F(HeroDogSwap, TheDogButtonOffersTheDogAndTheRewardSwapsOnTheNextFrameOnce) {
    loadScene("City");
    step(10);
    ASSERT_TRUE(controlled(hero()));
    ASSERT_FALSE(controlled(dog()));
    pressButton("SwapManToDog");
    EXPECT_TRUE(shown("/Canvas/DogBuyPanel"));
    EXPECT_TRUE(controlled(hero())) << "the button alone swaps nothing";

    // The hero walks off a little first, so that the handed-off "Forward" was not 0.
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(0.5);
    Input::clearAxisOverride("Vertical");
    AdMobManager::dogController = true;
    step(1);
    EXPECT_FALSE(AdMobManager::dogController);
    EXPECT_TRUE(controlled(dog()));
    EXPECT_FALSE(controlled(hero()));
    EXPECT_TRUE(hero()->getComponent<Rigidbody>()->isKinematic);
    EXPECT_FLOAT_EQ(hero()->getComponent<Animator>()->getFloat("Forward"), 0);
    EXPECT_FALSE(shown("/Canvas/DogBuyPanel"));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/ShootButton"));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/DogButton"));
    EXPECT_TRUE(shown("/Canvas/PlayerControls/HeroButton"));
    EXPECT_EQ(mainCamera(), "/DogCamera/Pivot/Arm/Camera");

    // The dog walks; the hero stays where he was left.
    const Vec3 heroAt = hero()->transform().position(), dogAt = dog()->transform().position();
    Input::setAxisOverride("Vertical", 1);
    stepSeconds(1);
    Input::clearAxisOverride("Vertical");
    EXPECT_GT(glm::length(dog()->transform().position() - dogAt), 2.0f);
    EXPECT_LT(glm::length(hero()->transform().position() - heroAt), 0.01f);

    pressButton("SwapDogToMan");
    EXPECT_TRUE(controlled(hero()));
    EXPECT_FALSE(controlled(dog()));
    EXPECT_TRUE(shown("/Canvas/PlayerControls/ShootButton"));
    EXPECT_EQ(mainCamera(), "/PlayerCamera/Pivot/Arm/Camera");

    // A second dog needs a second reward.
    pressButton("SwapManToDog");
    step(10);
    EXPECT_TRUE(controlled(hero()));
    AdMobManager::dogController = true;
    step(1);
    EXPECT_TRUE(controlled(dog()));
}

TEST_F(HeroDogSwap, BackToTheHeroWhileHeIsPlayedChangesNothingButTheButtons) {
    loadScene("City");
    step(10);
    pressButton("SwapDogToMan");
    EXPECT_TRUE(controlled(hero()));
    EXPECT_FALSE(controlled(dog()));
    EXPECT_TRUE(shown("/Canvas/PlayerControls/DogButton"));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/HeroButton"));
    EXPECT_EQ(mainCamera(), "/PlayerCamera/Pivot/Arm/Camera");
}

TEST_F(HeroDogSwap, AnUnlockWhileTheHeroDrivesWaitsForHimOnFootAndTheDogShowsNoSitButton) {
    loadScene("City");
    step(10);
    auto& vehicles = *at("/Vehicles")->getComponent<CarSittingSystem>();
    vehicles.SitButton();
    step(2);
    AdMobManager::dogController = true;
    step(20);
    EXPECT_TRUE(AdMobManager::dogController) << "used up while the hero was in the car";
    EXPECT_EQ(mainCamera(), "/MainCamera");
    // Out of the car he stands by it, its sit button shown by the touch; the swap takes it away.
    vehicles.SitOutButton();
    at("/Canvas/PlayerControls/SitCarButton")->setActive(true);
    step(1);
    EXPECT_FALSE(AdMobManager::dogController);
    EXPECT_TRUE(controlled(dog()));
    EXPECT_FALSE(shown("/Canvas/PlayerControls/SitCarButton"));
    stepSeconds(1.2); // the car camera's hand-back
    EXPECT_EQ(mainCamera(), "/DogCamera/Pivot/Arm/Camera");
}

// Two payouts before the swap runs are two swaps: the second waits while the dog is played
// (the swap back keeps it) and comes once the hero is back.
TEST_F(HeroDogSwap, TwoPayoutsGiveTwoDogSwapsTheSecondOnceTheFirstHasEnded) {
    loadScene("City");
    step(10);
    AdMobManager::dogController = true;
    AdMobManager::dogController = true;
    step(1);
    EXPECT_TRUE(controlled(dog()));
    step(10);
    EXPECT_EQ(AdMobManager::dogController.waiting(), 1) << "not used up by the dog already played";
    pressButton("SwapDogToMan");
    EXPECT_TRUE(controlled(hero()));
    step(1);
    EXPECT_TRUE(controlled(dog())) << "the second paid swap";
    EXPECT_FALSE(AdMobManager::dogController);
    pressButton("SwapDogToMan");
    step(10);
    EXPECT_TRUE(controlled(hero())) << "no third swap without a third payout";
}

} // namespace
