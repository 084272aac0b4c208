/*
 * Starts a wait on each enable, then deactivates its own object, so the next showing waits afresh.
 */
#include "game/progress/BestJumpWindow.h"

#include "engine/GameObject.h"

namespace citydrive {

void BestJumpWindow::onEnable() { startRoutine(closeLater()); }

Routine BestJumpWindow::closeLater() {
    co_await waitSeconds(kShownSeconds);
    gameObject().setActive(false);
}

} // namespace citydrive
