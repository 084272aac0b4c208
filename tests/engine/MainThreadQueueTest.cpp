// Results of background work come back on the main thread at one point of the frame, and only
// to a requester that is still there. Real worker threads; the main thread joins them (or waits
// on a promise) instead of sleeping.
#include <gmock/gmock.h>

#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/MainThreadQueue.h"
#include "engine/World.h"
#include "support/TestWorld.h"
#include "Recorder.h"

using namespace citydrive;
using namespace citydrive::test;
using ::testing::ElementsAre;

namespace {

class MainThreadQueueTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Recorder::registerOnce();
        journal().clear();
    }
    // A started component; the journal holds only what comes after.
    static Recorder* asker(const std::string& label, bool steps = false) {
        auto* r = World::createObject(label)->addComponent<Recorder>();
        r->label = label;
        r->recordSteps = steps;
        step(1);
        journal().clear();
        return r;
    }
};

TEST_F(MainThreadQueueTest, AWorkersResultReachesTheRequesterOnTheMainThreadBeforeTheFramesSteps) {
    Recorder* r = asker("board", true);
    step(1); // a fixed step's worth of time in the accumulator for the next frame
    journal().clear();
    const auto ticket = MainThreadQueue::ticket(*r);
    std::thread::id deliveredOn;
    std::thread worker([ticket, &deliveredOn] {
        int reply = 6 * 7; // the work, done off the frame
        ticket.post([reply, &deliveredOn](Recorder& board) {
            deliveredOn = std::this_thread::get_id();
            board.number = reply;
            board.note("reply");
        });
    });
    worker.join();
    EXPECT_EQ(r->number, 0) << "nothing is delivered before the frame";
    EXPECT_EQ(MainThreadQueue::pending(), 1u);
    step(1);
    EXPECT_EQ(r->number, 42);
    EXPECT_EQ(deliveredOn, std::this_thread::get_id());
    // Delivered after input and before the frame's fixed and frame steps, so they see it.
    EXPECT_THAT(journal(), ElementsAre("board:reply", "board:fixedUpdate", "board:update", "board:lateUpdate"));
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(MainThreadQueueTest, AResultForARequesterDestroyedMeanwhileIsDropped) {
    Recorder* r = asker("board");
    const auto ticket = MainThreadQueue::ticket(*r);
    std::promise<void> requesterGone;
    std::thread worker([ticket, gone = requesterGone.get_future()]() mutable {
        gone.wait(); // the reply arrives after the requester was destroyed
        ticket.post([](Recorder& board) { board.note("reply"); });
    });
    World::destroy(&r->gameObject());
    step(1); // the destroy takes effect at the end of this frame
    requesterGone.set_value();
    worker.join();
    journal().clear();
    step(1);
    EXPECT_THAT(journal(), ::testing::IsEmpty());
    EXPECT_EQ(MainThreadQueue::dropped(), 1u);
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
}

TEST_F(MainThreadQueueTest, AThrowingDeliveryIsLoggedAndTheOthersAndTheFrameGoOn) {
    Recorder* r = asker("board", true);
    const auto ticket = MainThreadQueue::ticket(*r);
    std::thread worker([ticket] {
        ticket.post([](Recorder&) { throw std::runtime_error("bad reply"); });
        ticket.post([](Recorder& board) { board.note("second reply"); });
    });
    worker.join();
    step(1);
    EXPECT_TRUE(Log::contains("Exception in Recorder.delivery on /board: bad reply"));
    EXPECT_THAT(journal(), ElementsAre("board:second reply", "board:fixedUpdate", "board:update", "board:lateUpdate"));
}

TEST_F(MainThreadQueueTest, PostsFromManyThreadsAllArriveEachThreadsInItsOrder) {
    Recorder* r = asker("board");
    const auto ticket = MainThreadQueue::ticket(*r);
    constexpr int kThreads = 4, kPosts = 500;
    std::vector<std::vector<int>> seen(kThreads);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([ticket, t, &seen] {
            for (int i = 0; i < kPosts; ++i) ticket.post([t, i, &seen](Recorder&) { seen[t].push_back(i); });
        });
    for (auto& w : workers) w.join();
    step(1);
    for (int t = 0; t < kThreads; ++t) {
        SCOPED_TRACE("thread " + std::to_string(t));
        ASSERT_EQ(seen[t].size(), static_cast<std::size_t>(kPosts));
        for (int i = 0; i < kPosts; ++i) ASSERT_EQ(seen[t][i], i);
    }
}

TEST_F(MainThreadQueueTest, ADeliveryPostedWhileDeliveringWaitsForTheNextFrame) {
    Recorder* r = asker("board");
    const auto ticket = MainThreadQueue::ticket(*r);
    ticket.post([ticket](Recorder& board) {
        board.note("first");
        ticket.post([](Recorder& b) { b.note("follow-up"); });
    });
    step(1);
    EXPECT_THAT(journal(), ElementsAre("board:first"));
    step(1);
    EXPECT_THAT(journal(), ElementsAre("board:first", "board:follow-up"));
}

TEST_F(MainThreadQueueTest, DeliveringOffTheMainThreadRunsNothing) {
    Recorder* r = asker("board");
    MainThreadQueue::ticket(*r).post([](Recorder& board) { board.note("reply"); });
    std::size_t deliveredThere = 99;
    std::thread other([&deliveredThere] { deliveredThere = MainThreadQueue::deliver(); });
    other.join();
    EXPECT_EQ(deliveredThere, 0u);
    EXPECT_TRUE(Log::contains("MainThreadQueue::deliver called off the main thread"));
    EXPECT_THAT(journal(), ::testing::IsEmpty());
    step(1);
    EXPECT_THAT(journal(), ElementsAre("board:reply"));
}

TEST_F(MainThreadQueueTest, TheResetForTestsForgetsWaitingDeliveries) {
    Recorder* r = asker("board");
    MainThreadQueue::ticket(*r).post([](Recorder& board) { board.note("reply"); });
    ASSERT_EQ(MainThreadQueue::pending(), 1u);
    Engine::resetAll();
    EXPECT_EQ(MainThreadQueue::pending(), 0u);
    EXPECT_EQ(MainThreadQueue::dropped(), 0u);
}

} // namespace
