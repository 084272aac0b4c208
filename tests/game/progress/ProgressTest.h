#pragma once
// Helpers the progress tests share: clicking buttons as a player does, reading labels, what
// was shown and heard.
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
    static void click(const std::string& path) {
        GameObject* g = at(path);
        ASSERT_NE(g, nullptr) << path;
        ASSERT_TRUE(g->activeInHierarchy()) << path << " is hidden";
        auto* b = g->getComponent<Button>();
        ASSERT_NE(b, nullptr) << path;
        ASSERT_TRUE(b->click()) << path;
    }
    static std::string textAt(const std::string& path) {
        GameObject* g = at(path);
        if (!g) return "<missing " + path + ">";
        if (auto* t = g->getComponent<Text>()) return t->text;
        if (auto* r = g->getComponent<RichText>()) return r->text;
        return "<no label>";
    }
    static bool shown(const std::string& path) {
        GameObject* g = at(path);
        return g && g->activeInHierarchy();
    }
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
