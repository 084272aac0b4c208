/*
 * Links a component to its object and to World. Name, tag and transform are read through the
 * owner, so they need the component to be on an object first. Enabling, delayed operations and
 * dropping all routines are handed to World, while single routines are started and stopped here,
 * their frames listed both in the component and in World.
 */
#include "engine/Component.h"

#include "engine/Log.h"
#include "engine/TypeRegistry.h"
#include "engine/World.h"

namespace citydrive {

Component::~Component() {
    // Freed while still found by type (its object torn down without being switched off).
    if (typeSlot_ >= 0) World::componentLeft(*this);
}

Transform& Component::transform() const { return owner_->transform(); }
const std::string& Component::name() const { return owner_->name(); }
const std::string& Component::tag() const { return owner_->tag(); }
bool Component::compareTag(std::string_view t) const { return owner_->compareTag(t); }

const std::string& Component::typeName() const {
    static const std::string unknown = "Component";
    return type_ ? type_->name : unknown;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    // Stored before the call so that World works from the new value.
    enabled_ = enabled;
    World::refreshLive(*this);
}

RoutineHandle Component::startRoutine(Routine routine) {
    auto h = routine.release();
    if (!h) return {};
    // release() gave up the Routine's ownership, so a refused coroutine must be destroyed here.
    if (!owner_ || !owner_->activeInHierarchy() || destroyed_) {
        Log::warning("Routine not started: " + (owner_ ? owner_->path() : std::string("?")) + " is inactive");
        h.destroy();
        return {};
    }
    RoutineFrame& f = h.promise();
    f.handle = h;
    f.owner = this;
    // Listed before the first resume, so the body can already be stopped while it runs.
    routines_.push_back(&f);
    World::registerRoutine(f);
    RoutineHandle handle(f.self);
    f.running = true;
    f.suspendedFrame = -1;
    h.resume();
    f.running = false;
    // A body that ends or is stopped during its first run is freed here, once running is false;
    // otherwise stopRoutine would only mark it again.
    if (f.finished || f.cancelled) stopRoutine(handle);
    return handle;
}

void Component::stopRoutine(const RoutineHandle& handle) {
    RoutineFrame* f = handle.frame();
    if (!f || f->owner != this) return;
    // Destroying a coroutine that is still executing is undefined behaviour.
    if (f->running) {
        f->cancelled = true; // destroyed once it suspends
        return;
    }
    std::erase(routines_, f);
    // The frame's fields are cleared first because destroy() frees the promise holding them.
    f->owner = nullptr;
    auto h = f->handle;
    f->handle = nullptr;
    *f->self = nullptr;
    h.destroy(); // the world sees the empty frame slot and forgets it
}

void Component::stopAllRoutines() { World::dropRoutines(*this); }

void Component::invoke(std::string op, float delaySeconds) { World::queueInvoke(*this, std::move(op), delaySeconds); }

} // namespace citydrive
