/*
 * Turns wheel slip into trails, smoke and sound. start() chooses between a bike's fixed slots and
 * a car's wheel list and sizes the per-slot vectors to match. update() then reads each wheel's
 * ground hit and calls StartSkidTrail() or EndSkidTrail() with the slot index. That index ties
 * together a wheel, its skidding_ entry, its trail and its smoke, so these must stay in the same
 * order. The two timers and the sound source are shared between wheels.
 */
#include "game/riding/SkidManager.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "packages/bike/BikeController.h"

#include <algorithm>
#include <cmath>

namespace citydrive {

namespace {
// A quarter turn about X brings the local Z axis onto the vertical. It is applied as a world
// rotation, so a trail lies flat however the wheel is turned.
const Quat kFlat = math::fromEuler(Vec3(90, 0, 0));
}

void SkidManager::start() {
    // A controller set in the scene wins, then one on this object, then one above it.
    if (!rbController) rbController = getComponent<BikeController>();
    if (!rbController) rbController = gameObject().getComponentInParent<BikeController>();
    int n = kSlots;
    if (!rbController) {
        // A car: every wheel of its body.
        const Rigidbody* body = gameObject().getComponentInParent<Rigidbody>();
        const GameObject& car = body ? body->gameObject() : gameObject();
        for (WheelCollider* w : car.getComponentsInChildren<WheelCollider>(true)) carWheels_.emplace_back(w);
        n = static_cast<int>(carWheels_.size());
    }
    // The size of skidding_ is what slots() returns, so this line fixes the slot count. A car with
    // four wheels gets four, and one with none gets zero, which leaves update() nothing to do.
    skidding_.assign(static_cast<std::size_t>(n), false);
    skidTrails.resize(static_cast<std::size_t>(n));
    skidSmoke.clear();
    if (ParticleSystem* smoke = smokeTemplate.get()) {
        for (int i = 0; i < n; ++i) {
            GameObject* copy = World::instantiate(smoke->gameObject());
            copy->setActive(true);
            ParticleSystem* ps = copy->getComponent<ParticleSystem>();
            if (ps) ps->stop();
            // Pushed even when the copy has no particle system, so that smoke i still belongs to
            // wheel i.
            skidSmoke.emplace_back(ps);
        }
    }
}

WheelCollider* SkidManager::wheel(int i) const {
    if (const BikeController* bike = rbController.get()) return bike->wheel(i);
    return i >= 0 && i < static_cast<int>(carWheels_.size()) ? carWheels_[static_cast<std::size_t>(i)].get() : nullptr;
}

int SkidManager::wheelCount() const {
    if (const BikeController* bike = rbController.get()) return static_cast<int>(bike->wheelColliders.size());
    return static_cast<int>(carWheels_.size());
}

void SkidManager::update() {
    if (!enableSkidSettings) return;
    const float dt = Time::deltaTime();
    int count = 0;
    const int wheels = std::min(slots(), wheelCount());
    for (int i = 0; i < wheels; ++i) {
        WheelCollider* w = wheel(i);
        if (!w) continue;
        WheelHit hit;
        const bool grounded = w->getGroundHit(hit);
        // The sign of a slip is only its direction, so -0.5 passes a threshold of 0.4 just as 0.5
        // does.
        const bool skids = grounded && (std::abs(hit.forwardSlip) >= minForwadSlipForSkid ||
                                        std::abs(hit.sidewaysSlip) >= minSidewaysSlipForSkid);
        skidding_[static_cast<std::size_t>(i)] = skids;
        if (skids) {
            ++count;
            // The front wheel is still counted and still reported by skidding(1); only its effects
            // and the timer steps below are skipped.
            if (i == 1 && !frontWheelSkids) continue;
            StartSkidTrail(i);
            if (static_cast<std::size_t>(i) < skidSmoke.size())
                if (ParticleSystem* smoke = skidSmoke[static_cast<std::size_t>(i)].get()) {
                    smoke->transform().setPosition(hit.point);
                    smoke->emit(1);
                }
            if (AudioSource* s = skidSound.get(); s && !s->isPlaying()) s->play();
            skidMarkTimer = 0;
        } else {
            // The inner max keeps the upper bound from going below 0, which std::clamp requires.
            // With a delay of 0.5, frames of 0.125 s and two dry wheels on the ground, the fourth
            // step fills the timer: wheel 1 lets go in the second frame, wheel 0 in the third.
            skidMarkTimer = std::clamp(skidMarkTimer + dt, 0.0f, std::max(0.0f, skidMarkStopDelay));
            if (skidMarkTimer >= skidMarkStopDelay || !grounded) EndSkidTrail(i);
        }
        // count covers the wheels up to this one, so a dry wheel 0 may advance the sound timer
        // before a skidding wheel 1 is seen.
        if (count > 0) {
            soundTimer = 0;
        } else if (AudioSource* s = skidSound.get(); s && s->isPlaying()) {
            soundTimer = std::clamp(soundTimer + dt, 0.0f, std::max(0.0f, soundStopDelay));
            if (soundTimer >= soundStopDelay) s->stop();
        } else {
            soundTimer = 0;
        }
    }
    // Slots without a wheel are cleared, so skidding() does not keep an old answer for them.
    for (int i = wheels; i < slots(); ++i) skidding_[static_cast<std::size_t>(i)] = false;
}

// Runs on every frame of a skid: the first call makes the copy, later ones only move it. It is
// also exposed as an op, so it checks the index itself.
void SkidManager::StartSkidTrail(int i) {
    if (i < 0 || i >= slots()) return;
    WheelCollider* w = wheel(i);
    if (!w) return;
    Ref<GameObject>& slot = skidTrails[static_cast<std::size_t>(i)];
    if (!slot) {
        const GameObject* proto = skidTrail.get();
        if (!proto) return;
        GameObject* copy = World::instantiate(*proto);
        copy->setActive(true);
        slot = copy;
    }
    Transform& t = slot->transform();
    if (t.parent() != &w->transform()) t.setParent(&w->transform(), false);
    // Set after the parenting, which keeps local values and would otherwise let the wheel's
    // rotation tilt the trail.
    t.setRotation(kFlat);
    // On the road under the tyre: the contact patch (the wheel hangs below its mount by its
    // suspension, so a fixed offset from the mount would float or sink).
    WheelHit hit;
    // Without a ground hit the trail hangs below the wheel's origin instead: a radius of 0.3 puts
    // it 0.4 down.
    if (w->getGroundHit(hit))
        t.setPosition(hit.point + hit.normal * kTrailLift);
    else
        t.setLocalPosition(Vec3(0, -(w->radius + 0.1f), 0));
}

void SkidManager::EndSkidTrail(int i) {
    if (i < 0 || i >= slots()) return;
    Ref<GameObject>& slot = skidTrails[static_cast<std::size_t>(i)];
    GameObject* trail = slot.get();
    // Emptied before the trail is released, so the next skid starts a new copy. Repeated calls for
    // a dry wheel find the slot empty and return.
    slot = nullptr;
    if (!trail) return;
    // Detached with its world place kept, so it stays on the road while the wheel moves on.
    trail->transform().setParent(nullptr, true);
    trail->transform().setRotation(kFlat);
    World::destroy(trail, kTrailLifeSeconds);
}

void SkidManager::describe(TypeBuilder<SkidManager>& t) {
    t.field("enableSkidSettings", &SkidManager::enableSkidSettings)
        .field("frontWheelSkids", &SkidManager::frontWheelSkids)
        .field("minForwadSlipForSkid", &SkidManager::minForwadSlipForSkid)
        .field("minSidewaysSlipForSkid", &SkidManager::minSidewaysSlipForSkid)
        .field("rbController", &SkidManager::rbController)
        .field("skidTrail", &SkidManager::skidTrail)
        .field("skidTrails", &SkidManager::skidTrails)
        .field("smokeTemplate", &SkidManager::smokeTemplate)
        .field("skidSmoke", &SkidManager::skidSmoke)
        .field("skidSound", &SkidManager::skidSound)
        .field("soundStopDelay", &SkidManager::soundStopDelay)
        .field("skidMarkStopDelay", &SkidManager::skidMarkStopDelay)
        .field("soundTimer", &SkidManager::soundTimer)
        .field("skidMarkTimer", &SkidManager::skidMarkTimer)
        .op("StartSkidTrail", &SkidManager::StartSkidTrail)
        .op("EndSkidTrail", &SkidManager::EndSkidTrail);
}

} // namespace citydrive
