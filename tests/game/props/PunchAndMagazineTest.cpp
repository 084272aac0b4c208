// The punch tiles (a single punch with its buzz, punches side by side, the pulsing tile) and the
// magazine display (seven icons emptied shot by shot and refilled), with the faults they guard
// against: a tile hidden mid-punch, a single instance that was destroyed, too few icons.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "game/props/GunBullets.h"
#include "game/props/ScalTiles.h"
#include "game/props/ScaleTiles.h"
#include "packages/vibration/Vibration.h"
#include "support/TestWorld.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

class PunchTiles : public WorldTest {
protected:
    // A tile of the given size, started (so that it holds the single instance).
    template <class T>
    static T* tile(float size = 2) {
        GameObject* g = World::createObject("Tile");
        g->transform().setLocalScale(Vec3(size));
        T* t = g->addComponent<T>();
        step(1);
        return t;
    }
    static float scaleOf(const Component& c) { return c.transform().localScale().x; }
};

TEST_F(PunchTiles, APunchShrinksTheTileToNinetyPercentAndBackToExactlyItsSizeAndBuzzesOnce) {
    ScaleTiles* t = tile<ScaleTiles>();
    ASSERT_EQ(ScaleTiles::sT.get(), t);
    Vibration::clearRequests();
    t->DoPunch();
    ASSERT_EQ(Vibration::requests().size(), 1u);
    EXPECT_EQ(Vibration::requests()[0].milliseconds, 30);
    // The first step ran at once, in the frame of the request.
    EXPECT_LT(scaleOf(*t), 2.0f);
    step(2); // three steps: 0.05 s
    EXPECT_NEAR(scaleOf(*t), 1.8f, 1e-4f);
    bool back = false;
    for (int i = 0; i < 6 && !back; ++i) {
        step(1);
        back = scaleOf(*t) == 2.0f;
    }
    EXPECT_TRUE(back) << "still at " << scaleOf(*t);
    step(1);
    EXPECT_EQ(t->runningPunches(), 0);
    EXPECT_EQ(scaleOf(*t), 2.0f);
}

TEST_F(PunchTiles, PunchesSideBySideAndLongFramesEndAtTheTilesSize) {
    struct Case {
        const char* name;
        float amplitude;
        float secondAfter; // seconds before a second punch starts; < 0: none
        float frame;       // frame time
    } cases[] = {
        {"two shots 0.03 s apart", 0.1f, 0.03f, 1 / 60.0f},
        {"no amplitude", 0.0f, -1, 1 / 60.0f},
        {"a frame longer than half the punch", 0.1f, -1, 0.08f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScaleTiles* t = tile<ScaleTiles>();
        t->amplitude_A = c.amplitude;
        Vibration::clearRequests();
        t->DoPunch();
        float smallest = scaleOf(*t);
        double since = 0;
        bool second = false;
        for (int i = 0; i < 40; ++i) {
            FrameLoop::runFrame(c.frame);
            since += c.frame;
            smallest = std::min(smallest, scaleOf(*t));
            if (!second && c.secondAfter >= 0 && since >= c.secondAfter) {
                t->DoPunch();
                second = true;
            }
        }
        EXPECT_EQ(scaleOf(*t), 2.0f);
        EXPECT_NEAR(smallest, 2.0f * (1 - c.amplitude), 1e-4f);
        EXPECT_EQ(Vibration::requests().size(), c.secondAfter >= 0 ? 2u : 1u);
        World::destroyImmediate(&t->gameObject());
    }
}

TEST_F(PunchTiles, ATileHiddenMidPunchIsLeftAtItsSizeAndPunchesFromItAgain) {
    ScaleTiles* t = tile<ScaleTiles>();
    t->DoPunch();
    step(2);
    ASSERT_LT(scaleOf(*t), 1.95f);
    t->gameObject().setActive(false); // its punch stops with the object
    EXPECT_EQ(scaleOf(*t), 2.0f);
    t->gameObject().setActive(true);
    EXPECT_EQ(t->startScale.x, 2.0f);
    t->DoPunch();
    stepSeconds(0.3);
    EXPECT_EQ(scaleOf(*t), 2.0f);
}

TEST_F(PunchTiles, ThePulsingTileStartsAPunchAboutEveryFrameAndNeverBuzzes) {
    ScalTiles* t = tile<ScalTiles>();
    ASSERT_EQ(ScalTiles::sT.get(), t);
    Vibration::clearRequests();
    stepSeconds(0.5);
    // A 0.2 s punch a frame: about twelve run side by side at 60 frames a second.
    EXPECT_GE(t->runningPunches(), 10);
    EXPECT_LE(t->runningPunches(), 14);
    EXPECT_LT(scaleOf(*t), 2.0f);
    EXPECT_TRUE(Vibration::requests().empty());
}

TEST_F(PunchTiles, ADestroyedTileIsNoLongerTheSingleInstance) {
    ScaleTiles* a = tile<ScaleTiles>();
    ScalTiles* b = tile<ScalTiles>();
    World::destroy(&a->gameObject());
    World::destroy(&b->gameObject());
    step(1);
    EXPECT_EQ(ScaleTiles::sT.get(), nullptr);
    EXPECT_EQ(ScalTiles::sT.get(), nullptr);
}

class Magazine : public WorldTest {
protected:
    static GunBullets* magazine(int icons) {
        GameObject* g = World::createObject("Magazine");
        for (int i = 0; i < icons; ++i) World::createObject("Bullet" + std::to_string(i + 1), &g->transform());
        GunBullets* m = g->addComponent<GunBullets>();
        step(1);
        return m;
    }
    // The icons shown, as a string of 1 (shown) and 0 (hidden).
    static std::string shown(const GunBullets& m) {
        std::string s;
        for (std::size_t i = 0; i < m.transform().childCount(); ++i)
            s += m.transform().child(i)->gameObject().activeSelf() ? '1' : '0';
        return s;
    }
};

TEST_F(Magazine, SevenShotsHideTheIconsOneByOneAndTheEighthShowsSixAgain) {
    GunBullets* m = magazine(7);
    ASSERT_EQ(GunBullets::gunBullet.get(), m);
    const char* const after[] = {"0111111", "0011111", "0001111", "0000111", "0000011", "0000001", "0000000"};
    for (int shot = 0; shot < 7; ++shot) {
        SCOPED_TRACE(shot + 1);
        m->RemainBullets();
        EXPECT_EQ(shown(*m), after[shot]);
        EXPECT_EQ(m->bullets, shot == 6 ? 0 : shot + 1);
    }
    m->RemainBullets();
    EXPECT_EQ(shown(*m), "0111111");
    EXPECT_EQ(m->bullets, 1);
}

TEST_F(Magazine, FewerIconsAreDrivenAsFarAsTheyGoAndSaySoOnce) {
    GunBullets* m = magazine(3);
    for (int shot = 0; shot < 9; ++shot) m->RemainBullets();
    // Nine shots: a full magazine of seven, then two more.
    EXPECT_EQ(m->bullets, 2);
    EXPECT_EQ(shown(*m), "001");
    EXPECT_EQ(Log::count("fewer than seven bullet icons"), 1u);
}

TEST_F(Magazine, TheWeaponOptionsWindowOpensAndClosesAndADestroyedDisplayIsLetGo) {
    GunBullets* m = magazine(7);
    GameObject* window = World::createObject("MoreGuns");
    window->setActive(false);
    m->moreGunWindow = window;
    m->WeaponOptionsOpen();
    EXPECT_TRUE(window->activeSelf());
    m->WeaponOptionsClose();
    EXPECT_FALSE(window->activeSelf());
    World::destroy(&m->gameObject());
    step(1);
    EXPECT_EQ(GunBullets::gunBullet.get(), nullptr);
}

} // namespace
