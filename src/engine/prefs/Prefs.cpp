#include "engine/prefs/Prefs.h"

#include "engine/Log.h"

namespace citydrive {
namespace {

PrefsStore& makeStore() {
    // The store commits, and may log, when it is destroyed at exit: the log must outlive it.
    // Touching the log first constructs it first, so it is destroyed last.
    static_cast<void>(Log::lines());
    static PrefsStore store;
    return store;
}

} // namespace

PrefsStore& Prefs::store() {
    static PrefsStore& instance = makeStore();
    return instance;
}

} // namespace citydrive
