#pragma once
// A test on the real City: the scene loaded and settled for half a second, its vehicle entry
// system at hand, and every key and axis let go after the test.
#include "engine/Input.h"
#include "game/vehicles/CarSittingSystem.h"
#include "support/TestWorld.h"

namespace citydrive::test {

class CityTest : public WorldTest {
protected:
    void TearDown() override {
        Input::reset();
        WorldTest::TearDown();
    }
    static void loadCity() {
        loadScene("City");
        step(30);
    }
    static CarSittingSystem& system() { return *at("/Vehicles")->getComponent<CarSittingSystem>(); }
};

} // namespace citydrive::test
