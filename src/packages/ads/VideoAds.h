#pragma once
// The second ad service, a video network: initialise it with the game's id at the network, ask
// whether a placement (a named place in the game where videos show) is ready, show it, and
// hear from it through listeners: a placement became ready, an error, a video started, a
// video finished (failed, skipped or finished). What serves the videos is the network of
// VideoAdNetwork below: the house network (HouseVideoNetwork.h) unless a phone build
// installed another.
//
// Listeners are components that are VideoAdListeners. Each hears every notification on the
// main thread, at the frame's delivery point, through the main-thread queue, whatever thread
// the network reports on; adding a listener again changes nothing, and one that is removed or
// destroyed hears nothing more (not even what was already on its way).
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Component.h"

namespace citydrive {

enum class VideoAdResult { Failed, Skipped, Finished };

class VideoAdListener {
public:
    virtual ~VideoAdListener() = default;
    virtual void onVideoAdReady(const std::string& placementId) = 0;
    virtual void onVideoAdError(const std::string& message) = 0;
    virtual void onVideoAdStart(const std::string& placementId) = 0;
    virtual void onVideoAdFinish(const std::string& placementId, VideoAdResult result) = 0;
};

// The seam between the video service and what serves it (docs/ads.md).
class VideoAdNetwork {
public:
    // What the network reports; any member may be called from any thread.
    struct Callbacks {
        std::function<void(const std::string& placementId)> ready;
        std::function<void(const std::string& message)> error;
        std::function<void(const std::string& placementId)> started;
        std::function<void(const std::string& placementId, VideoAdResult result)> finished;
    };
    virtual ~VideoAdNetwork() = default;
    virtual void initialize(const std::string& gameId, bool testMode, Callbacks callbacks) = 0;
    virtual bool isInitialized() const = 0;
    virtual bool isReady(const std::string& placementId) = 0;
    virtual void show(const std::string& placementId) = 0;

    // The network in use: the installed one, else the house network.
    static VideoAdNetwork& current();
    // Installs a network (nullptr: back to the house network).
    static void install(VideoAdNetwork* network);
};

class VideoAds {
public:
    static void initialize(const std::string& gameId, bool testMode);
    static bool isInitialized();

    // `listener` is a component that is a VideoAdListener (main thread).
    template <class T> static void addListener(T& listener) {
        static_assert(std::is_base_of_v<Component, T> && std::is_base_of_v<VideoAdListener, T>);
        addListener(static_cast<Component&>(listener));
    }
    static void removeListener(const Component& listener);
    static bool hasListener(const Component& listener);
    static std::size_t listenerCount();

    static bool isReady(const std::string& placementId);
    static void show(const std::string& placementId);

private:
    static void addListener(Component& listener);
};

} // namespace citydrive
