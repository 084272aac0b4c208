/*
 * Hands the progress and economy components to the type registry, one call per type, and keeps no
 * state of its own.
 */
#include "game/progress/ProgressTypes.h"

#include "engine/TypeBuilder.h"
#include "game/progress/BestJumpWindow.h"
#include "game/progress/CoinRotate.h"
#include "game/progress/CoinSystemRoad.h"
#include "game/progress/DailyRewardCreditPanel.h"
#include "game/progress/DailyRewardIntigration.h"
#include "game/progress/GamePlayScreen.h"
#include "game/progress/GrageManager.h"
#include "game/progress/GroundJumpPoints.h"
#include "game/progress/Minimap.h"
#include "game/progress/ProfileManager.h"
#include "game/progress/WorldWideLeaderboard.h"

namespace citydrive {

void registerProgressTypes() {
    // Each call names its class as a template argument, so adding a component takes both its
    // header included above and a line here.
    TypeRegistry::add<GamePlayScreen>();
    TypeRegistry::add<Minimap>();
    TypeRegistry::add<GrageManager>();
    TypeRegistry::add<CoinSystemRoad>();
    TypeRegistry::add<CoinRotate>();
    TypeRegistry::add<GroundJumpPoints>();
    TypeRegistry::add<BestJumpWindow>();
    TypeRegistry::add<ProfileManager>();
    TypeRegistry::add<WorldWideLeaderboard>();
    TypeRegistry::add<DailyRewardCreditPanel>();
    TypeRegistry::add<DailyRewardIntigration>();
}

} // namespace citydrive
