#include "game/riding/RiddenBikeSwitch.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/TypeBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/BikeStandUp.h"
#include "game/riding/CrashController.h"
#include "game/vehicles/BikeCamera.h"
#include "game/vehicles/CarSittingSystem.h"
#include "game/vehicles/Input_Manager.h"
#include "packages/bike/BikeController.h"

#include <algorithm>
#include <string>
#include <type_traits>

namespace citydrive {
namespace {

// Where `o` sits below `root`, as a path for Transform::find ("" for the root itself); none
// when it is not below it.
std::optional<std::string> pathBelow(const GameObject* o, const GameObject& root) {
    if (!o) return std::nullopt;
    std::string path;
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
        if (t == &root.transform()) return path;
        const std::string& name = t->gameObject().name();
        path = path.empty() ? name : name + "/" + path;
    }
    return std::nullopt;
}

template <class C> std::optional<std::string> pathBelow(const Ref<C>& c, const GameObject& root) {
    if constexpr (std::is_same_v<C, GameObject>)
        return pathBelow(c.get(), root);
    else
        return c ? pathBelow(&c->gameObject(), root) : std::nullopt;
}

// `ref` becomes the part at `path` below `model` (none when the model has none there); it is
// left as it is when the path is not known.
template <class C> void repoint(Ref<C>& ref, const std::optional<std::string>& path, const GameObject& model) {
    if (!path) return;
    Transform* t = model.transform().find(*path);
    GameObject* g = t ? &t->gameObject() : nullptr;
    if constexpr (std::is_same_v<C, GameObject>)
        ref = g;
    else
        ref = g ? g->template getComponent<C>() : nullptr;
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
    if (!pathsKnown_) learnPaths(*from);
    const Transform& t = from->transform();
    const Vec3 place = t.position() + Vec3(0, kLift, 0);
    const Quat upright = math::fromEuler(Vec3(0, t.eulerAngles().y, 0));
    park(*from);
    follow(*from, *model);
    mount(*model, place, upright);
}

// Taken from the scene's references before the first switch changes any of them.
void RiddenBikeSwitch::learnPaths(const GameObject& model) {
    const CarSittingSystem& s = *sittingSystem;
    paths_.input = pathBelow(s.bikeController, model);
    paths_.rider = pathBelow(s.bikeRider, model);
    paths_.controller = pathBelow(s.bikeRb_Controller, model);
    paths_.sound = pathBelow(s.bikeAudioSource, model);
    paths_.body = pathBelow(s.bikeRB, model);
    if (const BikeCamera* cam = s.bikeCamera ? s.bikeCamera->getComponent<BikeCamera>() : nullptr)
        paths_.cameraRider = pathBelow(cam->BikerMan, model);
    pathsKnown_ = true;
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
    if (rb) rb->setKinematic(false);
    // Stood up at rest as F stands a bike up: whatever speed it last sampled belongs to its last
    // ride, not to this standing start. Its rider is shown below, already posed.
    standBikeUp(BikeParts{rb, s.bikeRb_Controller.get(), model.getComponent<CrashController>(), nullptr},
                model.transform(), at, rotation);
    Physics::syncTransforms();
    enable(s.bikeRb_Controller.get(), true);
    enable(s.bikeAudioSource.get(), true);
    enable(s.bikeController.get(), true);
    setActive(s.bikeRider.get(), true);
}

void RiddenBikeSwitch::follow(GameObject& from, GameObject& to) {
    CarSittingSystem& s = *sittingSystem;
    s.bike = &to;
    repoint(s.bikeController, paths_.input, to);
    repoint(s.bikeRider, paths_.rider, to);
    repoint(s.bikeRb_Controller, paths_.controller, to);
    repoint(s.bikeAudioSource, paths_.sound, to);
    repoint(s.bikeRB, paths_.body, to);
    if (BikeCamera* cam = s.bikeCamera ? s.bikeCamera->getComponent<BikeCamera>() : nullptr) {
        if (cam->target.get() == &from) cam->target = &to;
        repoint(cam->BikerMan, paths_.cameraRider, to);
    }
}

void RiddenBikeSwitch::describe(TypeBuilder<RiddenBikeSwitch>& t) {
    t.field("sittingSystem", &RiddenBikeSwitch::sittingSystem)
        .field("models", &RiddenBikeSwitch::models)
        .op("RideModel", &RiddenBikeSwitch::RideModel);
}

} // namespace citydrive
