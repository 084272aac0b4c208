#pragma once
// Helpers the progress tests share besides the world test's clicks and labels: what was shown
// and heard, and getting into the car.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/vehicles/CarSittingSystem.h"
#include "support/TestWorld.h"

namespace citydrive::test {

class ProgressTest : public WorldTest {
protected:
    // The City starts on foot: the hero gets into the car, as its sit button does.
    static void getIntoCar() {
        GameObject* v = at("/Vehicles");
        ASSERT_TRUE(v && v->getComponent<CarSittingSystem>());
        v->getComponent<CarSittingSystem>()->SitButton();
        step(1);
    }
    // The clips started so far (since the last clear), in order.
    static std::vector<std::string> clipsPlayed() {
        std::vector<std::string> out;
        for (const PlayedSound& s : AudioSource::played()) out.push_back(s.clip);
        return out;
    }
};

} // namespace citydrive::test
