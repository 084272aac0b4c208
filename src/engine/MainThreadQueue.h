#pragma once
// Back to the main thread. Work done off the frame (an HTTP reply, an ad service's event, a
// file read) hands its result to the component that asked for it through this one queue. The
// frame loop delivers what has been posted at one point of the frame (step 2 in FrameLoop.h),
// on the main thread, in the order it was posted. A delivery whose requester has been
// destroyed by then is dropped, so no component is ever called from another thread, nor after
// it is gone. A delivery that throws is logged and the frame goes on.
//
//   // On the main thread, in the component that starts the work:
//   auto ticket = MainThreadQueue::ticket(*this);
//   std::thread([ticket, url] {
//       std::string reply = fetch(url);                       // on the worker
//       ticket.post([reply](Leaderboard& board) { board.onReply(reply); });
//   }).detach();
//
// A ticket is made on the main thread (it takes the requester's life token there) and may be
// copied to and posted from any thread; the worker never touches the component itself.
#include <cstddef>
#include <functional>
#include <utility>

#include "engine/Component.h"
#include "engine/Object.h"

namespace citydrive {

class MainThreadQueue {
public:
    // Called with the requester, which is still there.
    using Delivery = std::function<void(Component&)>;

    template <class T> class Ticket {
    public:
        // Hands `deliver` to the main thread (any thread may call it, any number of times).
        void post(std::function<void(T&)> deliver) const {
            MainThreadQueue::post(requester_, [d = std::move(deliver)](Component& c) { d(static_cast<T&>(c)); });
        }

    private:
        friend class MainThreadQueue;
        explicit Ticket(T& requester) : requester_(&requester) {}
        Ref<Component> requester_;
    };

    // A ticket for `requester` (main thread only: it reads the component).
    template <class T> static Ticket<T> ticket(T& requester) {
        static_assert(std::is_base_of_v<Component, T>);
        return Ticket<T>(requester);
    }

    // Queues a delivery for `requester` (a reference made on the main thread); any thread.
    static void post(Ref<Component> requester, Delivery delivery);

    // Runs, on the main thread, every delivery posted before the call (deliveries posted while
    // it runs wait for the next frame). Returns how many reached their requester. Called from
    // another thread it delivers nothing and logs an error.
    static std::size_t deliver();

    // Deliveries waiting (any thread).
    static std::size_t pending();
    // Deliveries dropped because their requester was gone (since the last clear).
    static std::size_t dropped();
    // Forgets every waiting delivery (part of Engine::resetAll).
    static void clear();

    // Whether the caller runs on the main thread (the one that started the process).
    static bool onMainThread();
};

} // namespace citydrive
