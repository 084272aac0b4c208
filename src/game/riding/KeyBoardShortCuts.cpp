/*
 * Keeps the current bike's parts cached and runs two key actions. The update method refreshes the
 * cache before it reads the keys, so a press acts on the bike assigned now and not on the previous
 * one. Recover works out only the target position and rotation; standBikeUp does the move and the
 * resets.
 */
#include "game/riding/KeyBoardShortCuts.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/BikeStandUp.h"
#include "game/riding/CrashController.h"
#include "game/riding/RagdollManager.h"
#include "packages/bike/BikeController.h"
#include "packages/input/OnScreenControl.h"
#include "packages/input/TouchInput.h"

namespace citydrive {

void KeyBoardShortCuts::start() {
    TouchInput::setCursorLocked(false);
    sceneName = SceneManager::activeSceneName();
}

void KeyBoardShortCuts::findParts() {
    GameObject* b = currentBike.get();
    // `foundFor_` is only compared, never followed, so it does not matter if the bike it names is
    // gone.
    if (b != foundFor_) {
        // Another bike: none of the last one's parts may be used on it.
        bikeRB = nullptr;
        rbController = nullptr;
        ragdollManager = nullptr;
        crashScript = nullptr;
        foundFor_ = b;
    }
    // `crashScript` doubles as the mark that the parts were found. While it is unset the lookup,
    // and the cursor setting with it, runs again on every update.
    if (!b || crashScript) return;
    TouchInput::setCursorLocked(!OnScreenControl::anyShown());
    const BikeParts parts = BikeParts::of(*b);
    bikeRB = parts.body;
    rbController = parts.controller;
    ragdollManager = parts.rider;
    crashScript = parts.crash;
}

void KeyBoardShortCuts::update() {
    findParts();
    if (TouchInput::getKeyDown(KeyCode::R)) ReloadScene();
    if (TouchInput::getKeyDown(KeyCode::F)) Recover();
}

void KeyBoardShortCuts::ReloadScene() { SceneManager::loadScene(sceneName); }

void KeyBoardShortCuts::Recover() {
    BikeController* controller = rbController.get();
    if (!controller || !controller->crashed) return;
    Transform& t = controller->transform();
    RagdollManager* rider = ragdollManager.get();
    const Vec3 from = rider ? rider->transform().position() : t.position();
    // Only the heading survives: a bike lying at angles (10, 90, 80) is stood up at (0, 90, 0).
    const Quat upright = math::fromEuler(Vec3(0, t.eulerAngles().y, 0));
    standBikeUp(BikeParts{bikeRB.get(), controller, crashScript.get(), rider}, t, from + Vec3(0, kLift, 0), upright);
}

void KeyBoardShortCuts::describe(TypeBuilder<KeyBoardShortCuts>& t) {
    t.field("currentBike", &KeyBoardShortCuts::currentBike)
        .field("bike", &KeyBoardShortCuts::bike)
        .field("sceneName", &KeyBoardShortCuts::sceneName)
        .field("bikeRB", &KeyBoardShortCuts::bikeRB)
        .field("crashScript", &KeyBoardShortCuts::crashScript)
        .field("rbController", &KeyBoardShortCuts::rbController)
        .field("ragdollManager", &KeyBoardShortCuts::ragdollManager)
        .op("Recover", &KeyBoardShortCuts::Recover)
        .op("ReloadScene", &KeyBoardShortCuts::ReloadScene);
}

} // namespace citydrive
