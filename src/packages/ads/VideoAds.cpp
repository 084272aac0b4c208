/*
 * Passes calls on to whichever video network is current and fans its reports out to listener
 * components. Four process-wide events sit between the two: initialize gives the network callbacks
 * that raise them, and addListener hooks a component's methods to them. The network is looked up
 * anew on each call, but only the one current at initialize receives the callbacks, so install has
 * to come first.
 */
#include "packages/ads/VideoAds.h"

#include "engine/ProcessValue.h"
#include "packages/ads/AdEvent.h"
#include "packages/ads/HouseVideoNetwork.h"

namespace citydrive {
namespace {

// The service's notifications, one event each, whose handlers are the listeners'.
struct Notifications {
    AdEvent<std::string> ready;
    AdEvent<std::string> error;
    AdEvent<std::string> started;
    AdEvent<std::string, VideoAdResult> finished;
};

// Never destroyed (a network may report as the process ends); emptied by the engine reset.
Notifications& notifications() {
    static Notifications* n = [] {
        auto* made = new Notifications();
        // Runs once, with the static's initialisation; the captured pointer stays valid because
        // the object is never deleted.
        ProcessValues::add([made] {
            made->ready.clear();
            made->error.clear();
            made->started.clear();
            made->finished.clear();
        });
        return made;
    }();
    return *n;
}

ProcessValue<VideoAdNetwork*>& installedNetwork() {
    static ProcessValue<VideoAdNetwork*> n{nullptr};
    return n;
}

// A cast across two unrelated bases, hence dynamic; the public addListener template has already
// checked both at compile time.
VideoAdListener& listenerOf(Component& c) { return dynamic_cast<VideoAdListener&>(c); }

} // namespace

VideoAdNetwork& VideoAdNetwork::current() {
    if (VideoAdNetwork* n = installedNetwork()) return *n;
    return HouseVideoNetwork::instance();
}

// Keeps a bare pointer and takes no ownership, so the network must outlive its use here.
void VideoAdNetwork::install(VideoAdNetwork* network) { installedNetwork() = network; }

void VideoAds::initialize(const std::string& gameId, bool testMode) {
    VideoAdNetwork::Callbacks c;
    // The callbacks capture nothing, so the network may keep them for as long as it likes.
    c.ready = [](const std::string& p) { notifications().ready.raise(p); };
    c.error = [](const std::string& m) { notifications().error.raise(m); };
    c.started = [](const std::string& p) { notifications().started.raise(p); };
    c.finished = [](const std::string& p, VideoAdResult r) { notifications().finished.raise(p, r); };
    VideoAdNetwork::current().initialize(gameId, testMode, std::move(c));
}

bool VideoAds::isInitialized() { return VideoAdNetwork::current().isInitialized(); }

void VideoAds::addListener(Component& listener) {
    Notifications& n = notifications();
    // One event answers for all four, which holds only while they are filled, removed and cleared
    // together.
    if (n.finished.has(listener)) return;
    VideoAdListener* l = &listenerOf(listener);
    n.ready.add(listener, [l](const std::string& p) { l->onVideoAdReady(p); });
    n.error.add(listener, [l](const std::string& m) { l->onVideoAdError(m); });
    n.started.add(listener, [l](const std::string& p) { l->onVideoAdStart(p); });
    n.finished.add(listener, [l](const std::string& p, VideoAdResult r) { l->onVideoAdFinish(p, r); });
}

void VideoAds::removeListener(const Component& listener) {
    Notifications& n = notifications();
    n.ready.remove(listener);
    n.error.remove(listener);
    n.started.remove(listener);
    n.finished.remove(listener);
}

bool VideoAds::hasListener(const Component& listener) { return notifications().finished.has(listener); }
std::size_t VideoAds::listenerCount() { return notifications().finished.handlerCount(); }

bool VideoAds::isReady(const std::string& placementId) { return VideoAdNetwork::current().isReady(placementId); }
void VideoAds::show(const std::string& placementId) { VideoAdNetwork::current().show(placementId); }

} // namespace citydrive
