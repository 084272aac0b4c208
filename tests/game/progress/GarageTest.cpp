// The garage on its real scene: what a fresh install and a saved choice show, buying (enough
// money, exactly enough, too little, a car already owned), choosing, the stat bars' fill, and
// the arrows and the back key.
#include <gtest/gtest.h>

#include "ProgressTest.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/progress/GrageManager.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Plays the garage through its own buttons and checks three things: what the scene shows, which
// clips were started and what Prefs holds afterwards. Saved money, unlocked cars and a saved
// choice are written to Prefs before open(), so that the scene loads with them. The helpers look
// objects up by path in the loaded scene, so they work only after open(). Where sounds are
// compared, AudioSource::clearPlayed() comes before the tap or click under test, so that
// clipsPlayed() holds that action's clips and nothing from loading.
class Garage : public ProgressTest {
protected:
    static GrageManager& garage() { return *at("/GarageManager")->getComponent<GrageManager>(); }
    static void open() { loadScene("Garage"); }
    // Takes the children of /Cars in their order, so an index is a car number only while the scene
    // keeps them in car order. The length follows the scene: comparing with a list of five also
    // fixes the number of cars.
    static std::vector<bool> carsShown() {
        std::vector<bool> out;
        Transform& t = at("/Cars")->transform();
        for (std::size_t i = 0; i < t.childCount(); ++i) out.push_back(t.child(i)->gameObject().activeSelf());
        return out;
    }
    // True means the lock is visible, so the car is still to be bought; the index is the car
    // number.
    static std::vector<bool> locks() {
        std::vector<bool> out;
        for (int i = 0; i < 5; ++i) out.push_back(shown("/Canvas/Car" + std::to_string(i) + "Button/Lock"));
        return out;
    }
    // Gives the car whose highlight has alpha exactly 1, or -1 if there is none. Bad states get
    // their own codes so that a failure tells them apart: alphas 0, 1, 0, 1, 0 set found to 1 and
    // then return -2 at car 3, while a half-faded 0.5 returns -3.
    static int highlighted() {
        int found = -1;
        for (int i = 0; i < 5; ++i) {
            const Color c = at("/Canvas/Car" + std::to_string(i) + "Button/Highlight")->getComponent<Image>()->color;
            if (c.a == 1) {
                if (found >= 0) return -2; // two of them
                found = i;
            } else if (c.a != 0) {
                return -3;
            }
        }
        return found;
    }
    // A snapshot of this moment: the bars move over time, so step the clock before reading them.
    static std::vector<float> bars() {
        std::vector<float> out;
        for (int b = 0; b < 4; ++b)
            out.push_back(
                at("/Canvas/StatsPanel/Stat" + std::to_string(b) + "/Fill")->getComponent<Image>()->fillAmount);
        return out;
    }
    static void tap(int car) { click("/Canvas/Car" + std::to_string(car) + "Button"); }
};

TEST_F(Garage, AFreshInstallShowsCarZeroChosenAndEveryOtherCarLocked) {
    open();
    // The test has stored nothing itself; the 1 has to come from opening the garage.
    EXPECT_EQ(Prefs::getInt("UnlockCar0"), 1);
    EXPECT_EQ(carsShown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(highlighted(), 0);
    EXPECT_EQ(locks(), (std::vector<bool>{false, true, true, true, true}));
    EXPECT_EQ(textAt("/Canvas/MoneyPanel/TotalMoney"), "0");
    EXPECT_EQ(textAt("/Canvas/DistancePanel/TotalKm"), "0.0 KM");
}

TEST_F(Garage, TappingCarZeroSelectsItWithItsSoundsAndFillsTheBarsOverTwoSeconds) {
    open();
    stepSeconds(2.5); // the bars settle at the shown car's values as the garage opens
    // Emptied by hand so that the tap's fill starts from 0; bars already at their values would
    // make the halfway reading meaningless.
    for (int b = 0; b < 4; ++b)
        at("/Canvas/StatsPanel/Stat" + std::to_string(b) + "/Fill")->getComponent<Image>()->fillAmount = 0;
    AudioSource::clearPlayed();
    tap(0);
    EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"whoosh", "click"})) << "the car shown, then selected";
    EXPECT_EQ(Prefs::getInt("CarSelected", -1), 0);
    stepSeconds(1);
    const std::vector<float> half = bars();
    const float expected[] = {0.3f, 0.5f, 0.6f, 0.4f};
    // One of the two seconds has passed, so an even fill stands at half: 0.15, 0.25, 0.3 and 0.2.
    // The tolerance leaves room for a frame more or less.
    for (int b = 0; b < 4; ++b) EXPECT_NEAR(half[b], expected[b] / 2, 0.02f) << b;
    stepSeconds(1.05);
    // 2.05 s after the tap the fill is over, and the comparison is exact: the bars must end on the
    // values themselves, not close to them.
    EXPECT_EQ(bars(), (std::vector<float>{0.3f, 0.5f, 0.6f, 0.4f}));
}

TEST_F(Garage, BuyingWithEnoughMoneyUnlocksTheCarWithoutChoosingIt) {
    struct Case {
        int money, car, left;
    };
    // A car costs its number times 3000: 9000 - 9000 leaves 0, 20000 - 6000 leaves 14000, 3000 -
    // 3000 leaves 0. Two of the cases have exactly the price, which must be enough.
    for (const Case& c : {Case{9000, 3, 0}, Case{20000, 2, 14000}, Case{3000, 1, 0}}) {
        SCOPED_TRACE(c.car);
        // Without this the car bought in the pass before would still be unlocked, and its money
        // still stored.
        Prefs::deleteAll();
        Prefs::setInt("ToatlMoney", c.money);
        open();
        tap(c.car);
        EXPECT_TRUE(shown("/Canvas/BuyCarWindow"));
        EXPECT_EQ(textAt("/Canvas/BuyCarWindow/Panel/Price"), std::to_string(c.car * 3000));
        EXPECT_EQ(carsShown()[0], true) << "the shown car stays until the bought car is tapped again";
        AudioSource::clearPlayed();
        click("/Canvas/BuyCarWindow/Panel/BuyButton");
        EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"reward"});
        EXPECT_EQ(Prefs::getInt("ToatlMoney", -1), c.left);
        EXPECT_EQ(Prefs::getInt("UnlockCar" + std::to_string(c.car)), 1);
        EXPECT_FALSE(locks()[static_cast<std::size_t>(c.car)]);
        // The default of -1 tells "nothing chosen" from a stored choice of car 0.
        EXPECT_EQ(Prefs::getInt("CarSelected", -1), -1) << "a purchase chooses nothing";
        EXPECT_EQ(textAt("/Canvas/MoneyPanel/TotalMoney"), std::to_string(c.left)) << "the money shown follows";
        // Tapped again, the bought car is chosen.
        AudioSource::clearPlayed();
        tap(c.car);
        EXPECT_EQ(Prefs::getInt("CarSelected", -1), c.car);
        EXPECT_EQ(clipsPlayed(), (std::vector<std::string>{"whoosh", "click"}));
        EXPECT_TRUE(carsShown()[static_cast<std::size_t>(c.car)]);
        EXPECT_EQ(highlighted(), c.car);
    }
}

TEST_F(Garage, TooLittleMoneyIsRefusedAndNothingIsStored) {
    // One short of car 2's price of 6000, the closest amount that must be refused.
    Prefs::setInt("ToatlMoney", 5999);
    open();
    tap(2);
    AudioSource::clearPlayed();
    click("/Canvas/BuyCarWindow/Panel/BuyButton");
    EXPECT_EQ(clipsPlayed(), std::vector<std::string>{"mission_failed"});
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 5999);
    // Asks for the key and not its value, so that even a stored 0 would fail.
    EXPECT_FALSE(Prefs::hasKey("UnlockCar2"));
    EXPECT_TRUE(locks()[2]);
    EXPECT_EQ(Prefs::getInt("CarSelected", -1), -1);
}

TEST_F(Garage, ACarAlreadyOwnedIsNeverChargedAgain) {
    Prefs::setInt("ToatlMoney", 10000);
    Prefs::setInt("UnlockCar1", 1);
    open();
    tap(2);                                        // the purchase window opens for car 2 ...
    tap(1);                                        // ... then car 1, owned, is chosen
    click("/Canvas/BuyCarWindow/Panel/BuyButton"); // the buy button buys the car last tapped
    // Buying car 1 again would leave 7000 and buying car 2 would leave 4000, so an untouched 10000
    // rules out both.
    EXPECT_EQ(Prefs::getInt("ToatlMoney"), 10000);
    EXPECT_EQ(Prefs::getInt("CarSelected"), 1);
    EXPECT_FALSE(Prefs::hasKey("UnlockCar2"));
}

TEST_F(Garage, ASavedChoiceOutsideTheCarsShowsCarZero) {
    // The five cars are numbered 0 to 4, so 7 names none of them.
    Prefs::setInt("CarSelected", 7);
    open();
    EXPECT_EQ(carsShown(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(highlighted(), 0);
}

TEST_F(Garage, TheArrowsStepThroughTheCarsRoundAndRound) {
    // With all five owned, an arrow chooses the car it reaches instead of offering it for sale.
    for (int i = 0; i < 5; ++i) Prefs::setInt("UnlockCar" + std::to_string(i), 1);
    Prefs::setInt("CarSelected", 3);
    open();
    const int expected[] = {4, 0, 1};
    for (const int car : expected) {
        click("/Canvas/NextButton");
        EXPECT_EQ(Prefs::getInt("CarSelected"), car);
    }
    // Back from car 1 to 0, then past the beginning to 4: the wrap in the other direction.
    click("/Canvas/PreviousButton");
    click("/Canvas/PreviousButton");
    EXPECT_EQ(Prefs::getInt("CarSelected"), 4);
    // A locked car on the way opens its purchase window and leaves the choice alone.
    Prefs::setInt("UnlockCar0", 0);
    // The garage is not opened again after the key changed, so the lock has to be seen at the
    // moment of the click.
    click("/Canvas/NextButton");
    EXPECT_TRUE(shown("/Canvas/BuyCarWindow"));
    EXPECT_EQ(Prefs::getInt("CarSelected"), 4);
    EXPECT_EQ(at("/Canvas/BuyCarWindow/Panel/Picture")->getComponent<Image>()->sprite, "car_compact");
}

TEST_F(Garage, TheBackKeyReturnsToTheMainMenu) {
    open();
    Input::setKey(KeyCode::Escape, true);
    step(1);
    // Input keeps its state between frames, so the key is let go by hand. The scene name is read a
    // frame later, which leaves the change of scene time to happen.
    Input::setKey(KeyCode::Escape, false);
    step(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "MainMenu");
}

} // namespace
