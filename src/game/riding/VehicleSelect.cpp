/*
 * Hands the chosen bike over to the riding scene in one call. The four button handlers differ only
 * in the model, follow point and screen they pass to choose(), which does the wiring. Nothing is
 * remembered here: the result of a choice lives in the camera, speedometer, shortcut and gauge
 * components and in which models are active.
 */
#include "game/riding/VehicleSelect.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/NitrousUI.h"
#include "game/riding/Speedometer.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/NitrousManager.h"
#include "packages/bike/ThirdPersonCamera.h"

namespace citydrive {

// A model that is not set stops the choice before anything has changed, so the screen stays open
// and the other bikes stay as they are. After that check `m` is non-null for the rest of the
// method.
void VehicleSelect::choose(const Ref<GameObject>& model, const Ref<GameObject>& followPos, GameObject* screen) {
    GameObject* m = model.get();
    if (!m) {
        Log::warning("VehicleSelect at " + gameObject().path() + ": the chosen model is not set");
        return;
    }
    if (ThirdPersonCamera* cam = cameraScript.get())
        cam->SetTarget(followPos ? followPos.get() : m);
    else
        Log::warning("VehicleSelect at " + gameObject().path() + ": no camera to point at the chosen bike");
    // The lookup result is assigned even when it is null, so a model without the component clears
    // the link instead of leaving the gauge on a bike chosen earlier.
    if (Speedometer* s = speedo.get()) s->controller = m->getComponentInChildren<BikeController>(true);
    if (KeyBoardShortCuts* k = shortCutScript.get()) k->currentBike = m;
    if (NitrousUI* n = nitrousUI.get()) n->nitrousScript = m->getComponentInChildren<NitrousManager>(true);
    // Objects are compared, not slots: if one object fills two slots, choosing either leaves it
    // active. Empty slots are skipped.
    for (const Ref<GameObject>* other : {&motocross, &moped, &chopper, &bicycle})
        if (GameObject* g = other->get(); g && g != m) g->setActive(false);
    if (screen) screen->setActive(false);
}

void VehicleSelect::SelectMotocross() { choose(motocross, motocrossRiderCamFollowPos, &gameObject()); }
void VehicleSelect::SelectMoped() { choose(moped, mopedRiderCamFollowPos, canvas.get()); }
void VehicleSelect::SelectChopper() { choose(chopper, chopperRiderCamFollowPos, canvas.get()); }
void VehicleSelect::SelectBicycle() { choose(bicycle, bicycleRiderCamFollowPos, canvas.get()); }

// The four handlers are registered as ops because they take no arguments; choose() needs three and
// stays internal.
void VehicleSelect::describe(TypeBuilder<VehicleSelect>& t) {
    t.field("motocross", &VehicleSelect::motocross)
        .field("moped", &VehicleSelect::moped)
        .field("chopper", &VehicleSelect::chopper)
        .field("bicycle", &VehicleSelect::bicycle)
        .field("motocrossRiderCamFollowPos", &VehicleSelect::motocrossRiderCamFollowPos)
        .field("mopedRiderCamFollowPos", &VehicleSelect::mopedRiderCamFollowPos)
        .field("chopperRiderCamFollowPos", &VehicleSelect::chopperRiderCamFollowPos)
        .field("bicycleRiderCamFollowPos", &VehicleSelect::bicycleRiderCamFollowPos)
        .field("cameraScript", &VehicleSelect::cameraScript)
        .field("shortCutScript", &VehicleSelect::shortCutScript)
        .field("canvas", &VehicleSelect::canvas)
        .field("speedo", &VehicleSelect::speedo)
        .field("nitrousUI", &VehicleSelect::nitrousUI)
        .op("SelectMotocross", &VehicleSelect::SelectMotocross)
        .op("SelectMoped", &VehicleSelect::SelectMoped)
        .op("SelectChopper", &VehicleSelect::SelectChopper)
        .op("SelectBicycle", &VehicleSelect::SelectBicycle);
}

} // namespace citydrive
