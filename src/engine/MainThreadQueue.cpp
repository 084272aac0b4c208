#include "engine/MainThreadQueue.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Guard.h"
#include "engine/Log.h"

namespace citydrive {
namespace {

struct Posted {
    Ref<Component> requester;
    MainThreadQueue::Delivery delivery;
};

struct QueueState {
    std::mutex lock;
    std::vector<Posted> waiting;
    std::size_t dropped = 0;
};

QueueState& state() {
    static QueueState s;
    return s;
}

// Dynamic initialisation runs on the thread that starts the process, before main().
const std::thread::id g_mainThread = std::this_thread::get_id();

} // namespace

void MainThreadQueue::post(Ref<Component> requester, Delivery delivery) {
    if (!delivery) return;
    QueueState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    s.waiting.push_back(Posted{std::move(requester), std::move(delivery)});
}

std::size_t MainThreadQueue::deliver() {
    if (!onMainThread()) {
        Log::error("MainThreadQueue::deliver called off the main thread; nothing delivered");
        return 0;
    }
    QueueState& s = state();
    std::vector<Posted> batch;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        batch.swap(s.waiting);
    }
    std::size_t delivered = 0, gone = 0;
    for (Posted& p : batch) {
        // Read the requester only now, on the main thread: it may have gone since the post.
        Component* c = p.requester.get();
        if (!c) {
            ++gone;
            continue;
        }
        // The engine's one guard: what a delivery throws is logged and the frame goes on.
        guarded(c, "delivery", [&] { p.delivery(*c); });
        ++delivered;
    }
    if (gone) {
        std::lock_guard<std::mutex> guard(s.lock);
        s.dropped += gone;
    }
    return delivered;
}

std::size_t MainThreadQueue::pending() {
    QueueState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.waiting.size();
}

std::size_t MainThreadQueue::dropped() {
    QueueState& s = state();
    std::lock_guard<std::mutex> guard(s.lock);
    return s.dropped;
}

void MainThreadQueue::clear() {
    QueueState& s = state();
    std::vector<Posted> old;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        old.swap(s.waiting);
        s.dropped = 0;
    }
    // `old` (and the closures it owns) is freed outside the lock.
}

bool MainThreadQueue::onMainThread() { return std::this_thread::get_id() == g_mainThread; }

} // namespace citydrive
