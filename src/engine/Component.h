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
//
// The world calls a class's fixedUpdate, update, lateUpdate and onGui (and the physics its
// trigger and collision steps) only when the class (or a base class below Component)
// declares them: what a class declares is read from the
// class when a component of it is made (declaredSteps), so a step a class does not declare
// costs nothing, and a class that declares one always gets it, whatever its override calls
// (a derived class calling its base class's step keeps stepping).
#include <coroutine>
#include <string>
#include <string_view>
#include <type_traits>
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
    // The object it is on; nullptr before it is added to one.
    GameObject* owner() const { return owner_; }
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

    // The frame steps, and the two families of contact steps (any of enter, stay, exit).
    enum StepBits : unsigned char {
        kFixedStep = 1,
        kFrameStep = 2,
        kLateStep = 4,
        kGuiStep = 8,
        kTriggerSteps = 16,
        kCollisionSteps = 32,
        kAllSteps = 63
    };
    // The steps class T declares (see above). T's overrides must be public or protected.
    template <class T>
    static constexpr unsigned char declaredSteps();
    // Whether its class declares any of these steps (the contact layer skips those that do not).
    bool declares(unsigned char steps) const { return (steps_ & steps) != 0; }

protected:
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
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
    virtual void onGui() {}

private:

    friend class GameObject;
    friend class World;
    friend struct WorldInternals;
    friend class TypeRegistry;
    friend class WorldIndex;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool live_ = false;     // enabled and active in hierarchy, as last notified
    bool awoken_ = false;
    bool started_ = false;
    bool destroyed_ = false;
    // The steps its class declares; all of them for a component made where its class is not
    // known (the base steps are empty, so that only costs calls).
    unsigned char steps_ = kAllSteps;
    int stepSlots_[4] = {-1, -1, -1, -1}; // places in the world's list of each step while live
    int typeSlot_ = -1;                   // place in the world's index of its class while indexed
    void* typeBucket_ = nullptr;          // that index's list for its class, found once
    std::vector<RoutineFrame*> routines_;
};

} // namespace citydrive

#include "engine/GameObject.h"

namespace citydrive {
template <class T>
T* Component::getComponent() const {
    return owner_->template getComponent<T>();
}

// A class derived from T may name T's protected steps: &StepProbe::update is a pointer to
// member of the class that declares the update T has, Component when none below it does.
template <class T>
struct StepProbe : T {
    template <class M>
    static constexpr bool declared(M) {
        return !std::is_same_v<M, void (Component::*)()>;
    }
    // A contact step takes an argument: compare with Component's own member of that name.
    template <class M, class Own>
    static constexpr bool overrides(M, Own) {
        return !std::is_same_v<M, Own>;
    }
    static constexpr unsigned char steps() {
        const bool trigger = overrides(&StepProbe::onTriggerEnter, &Component::onTriggerEnter) ||
                             overrides(&StepProbe::onTriggerStay, &Component::onTriggerStay) ||
                             overrides(&StepProbe::onTriggerExit, &Component::onTriggerExit);
        const bool collision = overrides(&StepProbe::onCollisionEnter, &Component::onCollisionEnter) ||
                               overrides(&StepProbe::onCollisionStay, &Component::onCollisionStay) ||
                               overrides(&StepProbe::onCollisionExit, &Component::onCollisionExit);
        return (declared(&StepProbe::fixedUpdate) ? Component::kFixedStep : 0) |
               (declared(&StepProbe::update) ? Component::kFrameStep : 0) |
               (declared(&StepProbe::lateUpdate) ? Component::kLateStep : 0) |
               (declared(&StepProbe::onGui) ? Component::kGuiStep : 0) | (trigger ? Component::kTriggerSteps : 0) |
               (collision ? Component::kCollisionSteps : 0);
    }
};

template <class T>
constexpr unsigned char Component::declaredSteps() {
    static_assert(std::is_base_of_v<Component, T>);
    return StepProbe<T>::steps();
}
} // namespace citydrive
