/*
 * Runs the registration functions in a fixed sequence, the engine's and the physics types first
 * and the packages after them, so that one call covers them all.
 */
#include "packages/PackageTypes.h"

#include "engine/EngineTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "packages/ads/AdPackageTypes.h"
#include "packages/bike/BikeTypes.h"
#include "packages/car/CarTypes.h"
#include "packages/character/CharacterTypes.h"
#include "packages/input/InputTypes.h"
#include "packages/joystick/JoystickTypes.h"
#include "packages/leaderboard/LeaderboardSettings.h"
#include "packages/leaderboard/LeaderboardTypes.h"
#include "packages/path/PathTypes.h"
#include "packages/rewards/RewardTypes.h"

namespace citydrive {
void registerPackageTypes() {
    registerEngineTypes();
    registerPhysicsTypes();
    registerInputTypes();
    registerJoystickTypes();
    registerCarTypes();
    registerBikeTypes();
    registerCharacterTypes();
    // Declared here directly, while the ad package declares its settings inside its own
    // registration function.
    LeaderboardSettings::declareSettings();
    registerLeaderboardTypes();
    registerRewardTypes();
    registerPathTypes();
    registerAdPackageTypes();
}
} // namespace citydrive
