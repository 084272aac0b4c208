#include "game/riding/RiddenBikeSwitch.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/progress/Minimap.h"
#include "game/riding/CrashController.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/BikeController.h"

#include <algorithm>
#include <string>

namespace citydrive {
namespace {

// Where `o` sits below `root`, as a path for Transform::find ("" for the root itself); false
// when it is not below it.
bool pathBelow(const GameObject& o, const GameObject& root, std::string& path) {
    path.clear();
    for (const Transform* t = &o.transform(); t; t = t->parent()) {
        if (t == &root.transform()) return true;
        const std::string& name = t->gameObject().name();
        path = path.empty() ? name : name + "/" + path;
    }
    return false;
}

// The object at the same place below `to` as `o` is below `from`; nullptr when `o` is not
// below `from` or `to` has nothing there.
GameObject* counterpart(const GameObject* o, const GameObject& from, const GameObject& to) {
    std::string path;
    if (!o || !pathBelow(*o, from, path)) return nullptr;
    Transform* t = to.transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

template <class C> C* counterpart(const C* c, const GameObject& from, const GameObject& to) {
    GameObject* g = counterpart(c ? &c->gameObject() : nullptr, from, to);
    return g ? g->template getComponent<C>() : nullptr;
}

template <class C> void enable(C* c, bool on) {
    if (c) c->setEnabled(on);
}

void setActive(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

} // namespace

bool RiddenBikeSwitch::isModel(const GameObject* g) const {
    return g && std::any_of(models.begin(), models.end(), [g](const Ref<GameObject>& m) { return m.get() == g; });
}

GameObject* RiddenBikeSwitch::currentModel() const {
    const CarSittingSystem* s = sittingSystem.get();
    if (!s) return nullptr;
    if (const Rigidbody* rb = s->bikeRB.get()) return &rb->gameObject();
    return s->bike.get();
}

void RiddenBikeSwitch::RideModel(GameObject* model) {
    CarSittingSystem* s = sittingSystem.get();
    const std::string at = "RiddenBikeSwitch at " + gameObject().path();
    if (!s) {
        Log::warning(at + ": no vehicle entry system (sittingSystem)");
        return;
    }
    if (!isModel(model)) {
        Log::warning(at + ": " + (model ? model->path() : std::string("nothing")) + " is not a model of the motorbike");
        return;
    }
    if (!s->onMotorbike()) {
        Log::warning(at + ": the motorbike is not ridden, so its model stays");
        return;
    }
    GameObject* from = currentModel();
    if (!from || from == model) return;
    const Transform& t = from->transform();
    const Vec3 place = t.position() + Vec3(0, kLift, 0);
    const Quat upright = math::fromEuler(Vec3(0, t.eulerAngles().y, 0));
    park(*from);
    follow(*from, *model);
    mount(*model, place, upright);
}

// The motorbike's get-off steps that concern the bike itself, then the model hidden.
void RiddenBikeSwitch::park(GameObject& model) {
    CarSittingSystem& s = *sittingSystem;
    enable(s.bikeAudioSource.get(), false);
    if (BikeController* c = s.bikeRb_Controller.get()) c->resetBike(0.02f);
    if (Rigidbody* rb = s.bikeRB.get()) rb->setKinematic(true);
    enable(s.bikeRb_Controller.get(), false);
    enable(s.bikeController.get(), false);
    setActive(s.bikeRider.get(), false);
    model.setActive(false);
}

// The motorbike's mount steps that concern the bike itself, with the model shown at `at`.
void RiddenBikeSwitch::mount(GameObject& model, const Vec3& at, const Quat& rotation) {
    CarSittingSystem& s = *sittingSystem;
    model.transform().setPositionAndRotation(at, rotation);
    model.setActive(true);
    Rigidbody* rb = s.bikeRB.get();
    if (rb) {
        rb->teleport(at, rotation);
        rb->setKinematic(false);
        rb->setVelocity(Vec3(0));
        rb->setAngularVelocity(Vec3(0));
    }
    Physics::syncTransforms();
    if (BikeController* c = s.bikeRb_Controller.get()) c->crashed = false;
    // Whatever speed it last sampled belongs to its last ride, not to this standing start.
    if (CrashController* crash = model.getComponent<CrashController>()) crash->clearSamples();
    enable(s.bikeRb_Controller.get(), true);
    enable(s.bikeAudioSource.get(), true);
    enable(s.bikeController.get(), true);
    setActive(s.bikeRider.get(), true);
}

void RiddenBikeSwitch::follow(GameObject& from, GameObject& to) {
    CarSittingSystem& s = *sittingSystem;
    s.bike = &to;
    s.bikeController = counterpart(s.bikeController.get(), from, to);
    s.bikeRider = counterpart(s.bikeRider.get(), from, to);
    s.bikeRb_Controller = counterpart(s.bikeRb_Controller.get(), from, to);
    s.bikeAudioSource = counterpart(s.bikeAudioSource.get(), from, to);
    s.bikeRB = counterpart(s.bikeRB.get(), from, to);
    if (BikeCamera* cam = s.bikeCamera ? s.bikeCamera->getComponent<BikeCamera>() : nullptr) {
        if (cam->target.get() == &from) cam->target = &to;
        if (GameObject* man = counterpart(cam->BikerMan.get(), from, to)) cam->BikerMan = man;
    }
    if (Minimap* map = minimap.get())
        for (auto& entry : map->onFoot)
            if (entry.get() == &from.transform()) entry = &to.transform();
}

void RiddenBikeSwitch::describe(TypeBuilder<RiddenBikeSwitch>& t) {
    t.field("sittingSystem", &RiddenBikeSwitch::sittingSystem)
        .field("models", &RiddenBikeSwitch::models)
        .field("minimap", &RiddenBikeSwitch::minimap)
        .op("RideModel", &RiddenBikeSwitch::RideModel);
}

} // namespace citydrive
