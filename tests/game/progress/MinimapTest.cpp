// The minimap on the real City: the scene's road pieces drawn, the map moving under the player
// with the arrow turned to the heading, the shown checkpoint and home marked, at the map's edge
// when they are off it.
#include <gtest/gtest.h>

#include <cmath>

#include "ProgressTest.h"
#include "engine/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/missions/WaypointController.h"
#include "game/progress/Minimap.h"
#include "game/vehicles/PlayerMover.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class MinimapTest : public ProgressTest {
protected:
    static Minimap& map() { return *at("/Canvas/GamePlay/Minimap")->getComponent<Minimap>(); }
    static RectTransform& rt(const std::string& path) { return *at(path)->getComponent<RectTransform>(); }
    static constexpr const char* kWindow = "/Canvas/GamePlay/Minimap/Window";
};

TEST_F(MinimapTest, EveryRoadPieceOfTheSceneIsOnTheMap) {
    Prefs::setInt("Mode", 3);
    loadScene("City");
    std::size_t pieces = 0;
    for (MeshRenderer* r : at("/Roads")->getComponentsInChildren<MeshRenderer>(true))
        pieces += r->mesh == "road_straight" || r->mesh == "road_crossing";
    EXPECT_GT(pieces, 100u);
    EXPECT_EQ(map().roadCount(), pieces);
    EXPECT_EQ(at(std::string(kWindow) + "/Roads")->transform().childCount(), pieces);
}

TEST_F(MinimapTest, TheMapFollowsThePlayerAndTheArrowPointsWhereTheCarHeads) {
    Prefs::setInt("Mode", 3);
    loadScene("City");
    getIntoCar();
    Transform& car = at("/PlayerCar")->transform();
    const float k = map().unitsPerMetre;
    const Vec2 layer = rt(std::string(kWindow) + "/Roads").anchoredPosition;
    EXPECT_NEAR(layer.x, -car.position().x * k, 0.01f);
    EXPECT_NEAR(layer.y, -car.position().z * k, 0.01f);
    // The car faces east: the arrow (drawn pointing right) is not turned.
    const float z = math::toEuler(at(std::string(kWindow) + "/Player")->transform().localRotation()).z;
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), 0, 1.0f);
    // Turned to face north, the arrow points up.
    car.setRotation(math::fromEuler(Vec3(0, 0, 0)));
    step(1);
    const float north = math::toEuler(at(std::string(kWindow) + "/Player")->transform().localRotation()).z;
    EXPECT_NEAR(north, 90, 1.0f);
}

TEST_F(MinimapTest, TheShownCheckpointIsMarkedOnlyWhileAChainShowsOne) {
    Prefs::setInt("Mode", 3);
    loadScene("City");
    EXPECT_FALSE(shown(std::string(kWindow) + "/Checkpoint")) << "free ride shows no checkpoint";
    Prefs::setInt("Mode", 2);
    loadScene("City");
    getIntoCar();
    step(2);
    ASSERT_TRUE(shown(std::string(kWindow) + "/Checkpoint"));
    auto* race = at("/Race/Checkpoints")->getComponent<WaypointController>();
    ASSERT_NE(race->currentWaypoint.get(), nullptr);
    const Vec3 cp = race->currentWaypoint->position();
    const Vec3 me = at("/PlayerCar")->transform().position();
    const Vec2 expected = map().mapPoint(cp, me);
    const Vec2 placed = rt(std::string(kWindow) + "/Checkpoint").anchoredPosition;
    const Vec2 half = rt(kWindow).sizeDelta * 0.5f - Vec2(map().markerMargin);
    if (std::fabs(expected.x) <= half.x && std::fabs(expected.y) <= half.y) {
        EXPECT_NEAR(placed.x, expected.x, 0.01f);
        EXPECT_NEAR(placed.y, expected.y, 0.01f);
    } else {
        // Off the map: at its edge, in the checkpoint's direction.
        EXPECT_NEAR(std::max(std::fabs(placed.x) / half.x, std::fabs(placed.y) / half.y), 1, 1e-3);
        EXPECT_NEAR(std::atan2(placed.y, placed.x), std::atan2(expected.y, expected.x), 1e-3);
    }
}

TEST_F(MinimapTest, HomeFarOffWaitsAtTheEdgeInItsDirection) {
    Prefs::setInt("Mode", 3);
    loadScene("City");
    getIntoCar();
    // The car far to the north-east of home: home is down and to the left on the map.
    at("/PlayerCar")->transform().setPosition(Vec3(250, 0.6f, 250));
    step(1);
    const Vec2 placed = rt(std::string(kWindow) + "/Home").anchoredPosition;
    const Vec2 half = rt(kWindow).sizeDelta * 0.5f - Vec2(map().markerMargin);
    EXPECT_NEAR(std::max(std::fabs(placed.x) / half.x, std::fabs(placed.y) / half.y), 1, 1e-3);
    EXPECT_LT(placed.x, 0);
    EXPECT_LT(placed.y, 0);
}

TEST_F(MinimapTest, ThePlayerIsWhoeverThePlayerMovesOnFootAsTheDogOrInTheCar) {
    Prefs::setInt("Mode", 3);
    loadScene("City");
    step(1);
    // Hero, dog and car are all in the City: the one whose camera is on is the player. The dog
    // and the car are moved away so that each answer is told apart by its place.
    at("/ThirdPersonControllerDog")->transform().setPosition(Vec3(-200, 0.05f, -180));
    at("/PlayerCar")->transform().setPosition(Vec3(-150, 0.6f, -200));
    step(1);
    EXPECT_EQ(movedByPlayer(), &at("/ThirdPersonControllerOwn")->transform()) << "on foot: the hero";
    at("/PlayerCamera")->setActive(false);
    at("/DogCamera")->setActive(true);
    step(1);
    EXPECT_EQ(movedByPlayer(), &at("/ThirdPersonControllerDog")->transform()) << "the dog played";
    const Vec3 dog = at("/ThirdPersonControllerDog")->transform().position();
    const Vec2 layer = rt(std::string(kWindow) + "/Roads").anchoredPosition;
    EXPECT_NEAR(layer.x, -dog.x * map().unitsPerMetre, 0.01f);
    EXPECT_NEAR(layer.y, -dog.z * map().unitsPerMetre, 0.01f);
    at("/DogCamera")->setActive(false);
    at("/PlayerCamera")->setActive(true);
    getIntoCar();
    EXPECT_EQ(movedByPlayer(), &at("/PlayerCar")->transform()) << "in the car";
}

TEST_F(MinimapTest, TheCarSwitcherPointsTheMapAtTheChosenCar) {
    Prefs::setInt("Mode", 3);
    Prefs::setInt("CarSelected", 2);
    loadScene("City");
    getIntoCar();
    EXPECT_FALSE(shown("/PlayerCar"));
    ASSERT_TRUE(shown("/PlayerCar2"));
    EXPECT_EQ(movedByPlayer(), &at("/PlayerCar2")->transform());
}

} // namespace
