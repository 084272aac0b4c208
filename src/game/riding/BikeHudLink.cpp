/*
 * Points the HUD's parts at whichever bike is ridden. Each frame update asks riddenBike for the
 * current object and pushes it out only when it differs from the last one, so between changes the
 * parts' fields and visibility are left alone. A part that is not set is skipped.
 */
#include "game/riding/BikeHudLink.h"

#include "engine/GameObject.h"
#include "engine/TypeBuilder.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/KeyBoardShortCuts.h"
#include "game/riding/NitrousUI.h"
#include "game/riding/Speedometer.h"
#include "game/vehicles/CarSittingSystem.h"
#include "packages/bike/BikeController.h"
#include "packages/bike/NitrousManager.h"

namespace citydrive {

GameObject* BikeHudLink::riddenBike() const {
    const CarSittingSystem* s = sittingSystem.get();
    if (!s) return nullptr;
    if (s->onMotorbike()) return s->bike.get();
    if (s->onBicycle()) {
        // The bicycle's object is reached through its body, or through its controller when no body
        // is set.
        if (const Rigidbody* rb = s->bicycleRB.get()) return &rb->gameObject();
        if (const BikeController* c = s->bicycleRb_Controller.get()) return &c->gameObject();
    }
    return nullptr;
}

void BikeHudLink::update() {
    GameObject* ridden = riddenBike();
    // `first_` forces one pass even when nobody rides: a null result equals the initial `linked_`,
    // and the HUD would otherwise keep the state the scene gave it.
    if (ridden == linked_ && !first_) return;
    first_ = false;
    linked_ = ridden;
    if (KeyBoardShortCuts* k = shortCuts.get()) k->currentBike = ridden;
    if (Speedometer* sp = speedo.get()) sp->controller = ridden ? ridden->getComponent<BikeController>() : nullptr;
    if (NitrousUI* n = nitrousUI.get()) {
        NitrousManager* nitro = ridden ? ridden->getComponent<NitrousManager>() : nullptr;
        n->nitrousScript = nitro;
        n->gameObject().setActive(nitro != nullptr);
    }
    const CarSittingSystem* s = sittingSystem.get();
    if (GameObject* b = choiceButton.get()) b->setActive(s && s->onMotorbike());
    if (GameObject* p = choicePanel.get()) p->setActive(false);
}

void BikeHudLink::describe(TypeBuilder<BikeHudLink>& t) {
    t.field("sittingSystem", &BikeHudLink::sittingSystem)
        .field("shortCuts", &BikeHudLink::shortCuts)
        .field("speedo", &BikeHudLink::speedo)
        .field("nitrousUI", &BikeHudLink::nitrousUI)
        .field("choiceButton", &BikeHudLink::choiceButton)
        .field("choicePanel", &BikeHudLink::choicePanel);
}

} // namespace citydrive
