#pragma once
// A component is a piece of behaviour on an object. The engine calls its steps only while it
// is enabled and its object active in the hierarchy (see FrameLoop.h for the order):
//   awake        once, the first time it becomes enabled-and-active
//   onEnable     each time it becomes enabled-and-active
//   start        once, before its first frame step
//   fixedUpdate  every physics step;  update  every frame;  lateUpdate  after routines
//   onDisable    each time it stops being enabled-and-active
//   onDestroy    once, when destroyed (if it was ever awoken)
// Contact steps go to both objects' components and to the rigid body owner's.
#include <coroutine>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

// Names a component class for the type registry, scene files and the type dump: the name is
// the class's own, written once, in the public part of the class:
//   class GrageManager : public Component {
//   public:
//       CITYDRIVE_COMPONENT(GrageManager);
// TypeRegistry::add<GrageManager>() registers it under "GrageManager". A class derived from a
// registered one names itself again (registering it without does not compile).
#define CITYDRIVE_COMPONENT(Name)                                                                                  \
    using ComponentClass = Name;                                                                                   \
    static constexpr std::string_view kTypeName = #Name

namespace citydrive {

class GameObject;
class Transform;
class Collider;
struct Collision;
class TypeInfo;
template <class T>
class TypeBuilder; // engine/TypeBuilder.h: what a class's `describe` is given

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return live_; }

    // The registered type of this component (its name, fields and operations).
    const TypeInfo* typeInfo() const { return type_; }
    const std::string& typeName() const;

    template <class T>
    T* getComponent() const;

    // Routines: started at once; resumed after the frame steps; dropped when the object is
    // deactivated or destroyed, kept when only this component is disabled.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    // Invokes a named operation of this component later (in game time), once.
    void invoke(std::string op, float delaySeconds);

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The empty base steps note that the component does not use them, so that the world stops
    // calling them (a frame with thousands of idle components stays cheap). Overrides never
    // call these.
    virtual void fixedUpdate() { steps_ &= ~kFixedStep; }
    virtual void update() { steps_ &= ~kFrameStep; }
    virtual void lateUpdate() { steps_ &= ~kLateStep; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

public:
    // Contact steps (called by the physics module).
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}
    virtual void onCollisionStay(const Collision&) {}
    virtual void onCollisionExit(const Collision&) {}

    // Immediate-mode interface step (debug buttons), called after the late steps.
    virtual void onGui() { steps_ &= ~kGuiStep; }

    enum StepBits : unsigned char { kFixedStep = 1, kFrameStep = 2, kLateStep = 4, kGuiStep = 8 };

private:
    friend class GameObject;
    friend class World;
    friend struct WorldInternals;
    friend class TypeRegistry;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // enabled and active in hierarchy, as last notified
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    unsigned char steps_ = kFixedStep | kFrameStep | kLateStep | kGuiStep; // steps it uses
    long updateSlot_ = -1;  // index in the world's step list while live
    std::vector<RoutineFrame*> routines_;
};

} // namespace citydrive

#include "engine/GameObject.h"

namespace citydrive {
template <class T>
T* Component::getComponent() const {
    return owner_->template getComponent<T>();
}
} // namespace citydrive
