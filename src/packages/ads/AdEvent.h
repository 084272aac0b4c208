#pragma once
// An event of an ad (loaded, failed, opening, closed, rewarded; a video's start and finish).
// Each handler belongs to a component and always runs on the main thread, at the frame's
// delivery point, through the main-thread queue (engine/MainThreadQueue.h): the network that
// serves the ad may raise the event from any thread, at any time, and the handler still runs
// between frames like all game code. A handler is never called once its component is gone, once
// it has been removed, or once the event itself (its ad) is gone; raising the event after that
// posts nothing.
//
//   interstitial->onAdClosed.add(*this, [this] { Log::info("closed"); });  // main thread
//   interstitial->onAdClosed.remove(*this);                                // e.g. in onDestroy
#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/MainThreadQueue.h"
#include "engine/Object.h"

namespace citydrive {

template <class... Args> class AdEvent {
public:
    using Handler = std::function<void(Args...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;
    ~AdEvent() {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) *e.live = false;
    }

    // Adds a handler that runs for `owner` (main thread: it takes the owner's life token).
    void add(Component& owner, Handler handler) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [](const Entry& e) { return !e.owner; }); // owners since destroyed
        entries_.push_back(Entry{Ref<Component>(&owner), std::move(handler), std::make_shared<std::atomic<bool>>(true)});
    }
    // Removes every handler of `owner`; deliveries already on their way to it are dropped.
    void remove(const Component& owner) {
        std::lock_guard lock(mutex_);
        std::erase_if(entries_, [&](Entry& e) {
            if (e.owner.get() != &owner) return false;
            *e.live = false;
            return true;
        });
    }
    // Removes every handler (engine reset).
    void clear() {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) *e.live = false;
        entries_.clear();
    }
    bool has(const Component& owner) const {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e.owner.get() == &owner) return true;
        return false;
    }
    // Handlers whose owners are still there (main thread).
    std::size_t handlerCount() const {
        std::lock_guard lock(mutex_);
        std::size_t n = 0;
        for (const auto& e : entries_) n += e.owner ? 1 : 0;
        return n;
    }

    // Network side, any thread: hands every handler its call to the main thread.
    void raise(Args... args) const {
        std::vector<Entry> to;
        {
            std::lock_guard lock(mutex_);
            to = entries_;
        }
        for (const Entry& e : to) {
            MainThreadQueue::post(e.owner, [handler = e.handler, live = e.live, a = std::make_tuple(args...)](Component&) {
                if (*live) std::apply(handler, a);
            });
        }
    }

private:
    struct Entry {
        Ref<Component> owner;
        Handler handler;
        std::shared_ptr<std::atomic<bool>> live;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

} // namespace citydrive
