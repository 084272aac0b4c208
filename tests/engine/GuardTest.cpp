// One guard around everything delivered to a component: whatever a component throws from a
// step, a contact step, a routine, a delayed invocation, a button's actions or listeners, an
// animation event or root motion is logged with what was delivered and where, and the frame
// goes on.
#include <gmock/gmock.h>

#include <stdexcept>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace citydrive;
using namespace citydrive::test;

namespace {

// Throws from the one delivery named by `throwIn` ("update", "routine", ...); its operation
// Boom throws when reached by a delayed invocation ("invoke"), a button ("click") or an
// animation event ("event").
class Thrower : public Component, public AnimatorMoveReceiver {
public:
    CITYDRIVE_COMPONENT(Thrower);
    std::string throwIn;
    bool notAnException = false; // throws an int instead of a std::exception

    void Boom() {
        if (throwIn == "invoke" || throwIn == "click" || throwIn == "event") fail("Boom");
    }
    void onGui() override { maybe("onGui"); }
    void onTriggerEnter(Collider&) override { maybe("onTriggerEnter"); }
    void onAnimatorMove(Animator&) override { maybe("onAnimatorMove"); }

    static void describe(TypeBuilder<Thrower>& t) {
        t.field("throwIn", &Thrower::throwIn).field("notAnException", &Thrower::notAnException).op("Boom", &Thrower::Boom);
    }

protected:
    void awake() override { maybe("awake"); }
    void onEnable() override { maybe("onEnable"); }
    void start() override {
        maybe("start");
        if (throwIn == "routine") startRoutine(throwLater());
        if (throwIn == "invoke") invoke("Boom", 0.05f);
    }
    void fixedUpdate() override { maybe("fixedUpdate"); }
    void update() override { maybe("update"); }
    void lateUpdate() override { maybe("lateUpdate"); }
    void onDisable() override { maybe("onDisable"); }
    void onDestroy() override { maybe("onDestroy"); }

private:
    Routine throwLater() {
        co_await nextFrame();
        maybe("routine");
    }
    void maybe(const char* step) {
        if (throwIn == step) fail(step);
    }
    void fail(const char* step) {
        if (notAnException) throw 7;
        throw std::runtime_error(std::string("thrown from ") + step);
    }
};

class Guard : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Recorder::registerOnce();
        TypeRegistry::add<Thrower>();
    }
    static std::size_t logged(const std::string& line) {
        return static_cast<std::size_t>(std::count(Log::lines().begin(), Log::lines().end(), line));
    }
    static long updatesOfGood() { return std::count(journal().begin(), journal().end(), "r:update"); }

    // The thrower on /Bad, with a trigger box over a wall, a button bound to Boom and an
    // animator (whose clip calls Boom at 0.1 s when `throwIn` is "event"); a recorder on /Good
    // that must keep stepping.
    static void loadThrower(const std::string& throwIn, bool notAnException = false) {
        Engine::resetAll();
        journal().clear();
        const std::string clip = throwIn == "event" ? "Go" : "";
        loadSceneText(R"({"objects": [
          {"name": "Bad", "components": [
             {"type": "Thrower", "throwIn": ")" + throwIn + R"(", "notAnException": )" +
                      (notAnException ? "true" : "false") + R"(},
             {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
             {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
             {"type": "Button", "onClick": [{"target": "/Bad#Thrower", "op": "Boom"}]},
             {"type": "Animator", "controller": {
                "clips": [{"name": "Go", "length": 1, "events": [{"time": 0.1, "function": "Boom"}]}],
                "layers": [{"states": [{"name": "Go", "clip": ")" + clip + R"("}]}]}}]},
          {"name": "Wall", "components": [{"type": "BoxCollider", "size": [4, 4, 4]}]},
          {"name": "Good", "components": [{"type": "Recorder"}]}
        ]})");
    }
};

TEST_F(Guard, WhatAComponentThrowsFromAnyDeliveryIsLoggedAndTheFrameGoesOn) {
    struct Case {
        const char* throwIn; // the delivery that throws
        const char* line;    // what is logged for it
        int times;           // how often in the run (0: every frame or step, at least 5 times)
    };
    const Case cases[] = {
        {"awake", "Exception in Thrower.awake on /Bad: thrown from awake", 1},
        {"onEnable", "Exception in Thrower.onEnable on /Bad: thrown from onEnable", 1},
        {"start", "Exception in Thrower.start on /Bad: thrown from start", 1},
        {"fixedUpdate", "Exception in Thrower.fixedUpdate on /Bad: thrown from fixedUpdate", 0},
        {"update", "Exception in Thrower.update on /Bad: thrown from update", 0},
        {"lateUpdate", "Exception in Thrower.lateUpdate on /Bad: thrown from lateUpdate", 0},
        {"onGui", "Exception in Thrower.onGui on /Bad: thrown from onGui", 0},
        {"onAnimatorMove", "Exception in Thrower.onAnimatorMove on /Bad: thrown from onAnimatorMove", 0},
        {"onTriggerEnter", "Exception in Thrower.onTriggerEnter on /Bad: thrown from onTriggerEnter", 1},
        {"routine", "Exception in Thrower.routine on /Bad: thrown from routine", 1},
        {"invoke", "Exception in Thrower.Boom on /Bad: thrown from Boom", 1},
        {"click", "Exception in Thrower.Boom on /Bad: thrown from Boom", 1},
        {"event", "Exception in Thrower.Boom on /Bad: thrown from Boom", 1},
        {"onDisable", "Exception in Thrower.onDisable on /Bad: thrown from onDisable", 1},
        {"onDestroy", "Exception in Thrower.onDestroy on /Bad: thrown from onDestroy", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.throwIn);
        loadThrower(c.throwIn);
        step(12); // 0.2 s: ten physics steps, the invocation and the animation event
        if (std::string(c.throwIn) == "click") at("/Bad")->getComponent<Button>()->click();
        World::destroy(at("/Bad"));
        const long before = updatesOfGood();
        step(2);
        EXPECT_EQ(updatesOfGood(), before + 2) << "the frame goes on";
        if (c.times > 0) EXPECT_EQ(logged(c.line), static_cast<std::size_t>(c.times));
        else EXPECT_GE(logged(c.line), 5u);
        EXPECT_EQ(Log::count("Exception in"), logged(c.line)) << "nothing else is reported";
    }
}

TEST_F(Guard, AThrownValueThatIsNoExceptionAndAThrowingListenerAreReportedToo) {
    loadThrower("update", true);
    at("/Bad")->getComponent<Button>()->onClick.addListener([] { throw std::logic_error("a listener's fault"); });
    step(1);
    at("/Bad")->getComponent<Button>()->click();
    EXPECT_EQ(logged("Exception in Thrower.update on /Bad"), 1u);
    EXPECT_EQ(logged("Exception in an event listener: a listener's fault"), 1u);
}

} // namespace
