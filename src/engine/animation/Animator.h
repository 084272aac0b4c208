#pragma once
// Plays an AnimatorController on its object: parameters set by game code, a state machine per
// layer, clips that pose objects below the animator and fire events at key times, and root
// motion from "Forward" and "Turn". A step poses every layer first, then fires the step's
// events in layer order, so that an event sees the whole pose of the step (a shot's muzzle
// where the raised arm holds it). Animators step after the late frame steps (FrameLoop.h),
// in game time (or real time with updateMode UnscaledTime), times `speed`.
//
// Becoming enabled-and-active starts every layer over in its default state at time 0 (unless
// keepStateOnDisable); parameters keep their values.
//
// Root motion of a step is always computed (deltaPosition, deltaRotation, velocity). A
// component of the same object that implements AnimatorMoveReceiver takes it over (it is told
// after every step); otherwise, with applyRootMotion, the animator moves its own transform.
//
// Parameters that the controller does not declare, or of another type, are reported once per
// name in the log and otherwise ignored.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/animation/AnimatorController.h"

namespace citydrive {

class Animator;

// Implemented by a component that moves its object from the animator's root motion itself
// (a character mover sets its body's velocity from it).
class AnimatorMoveReceiver {
public:
    virtual ~AnimatorMoveReceiver() = default;
    virtual void onAnimatorMove(Animator& animator) = 0;
};

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };

struct AnimatorStateInfo {
    std::string name;          // "" when the layer plays nothing
    float normalizedTime = 0;  // state time / length (keeps growing past 1)
    float length = 1;          // seconds of one pass of the state's clip
    bool loop = false;
    bool valid() const { return !name.empty(); }
};

class Animator : public Component {
public:
    CITYDRIVE_COMPONENT(Animator);
    AnimatorController controller;
    bool applyRootMotion = false;
    float speed = 1;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;

    Animator();
    ~Animator() override;

    // Replaces the controller (made in code): parameters back to their defaults, layers to
    // their default states.
    void setController(AnimatorController c);

    void setFloat(std::string_view name, float value);
    // Moves the float towards `value`, reaching most of the way in about `dampTime` seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    void setInteger(std::string_view name, int value);
    void setBool(std::string_view name, bool value);
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    float getFloat(std::string_view name) const;
    int getInteger(std::string_view name) const;
    bool getBool(std::string_view name) const;  // bools and triggers
    bool hasParameter(std::string_view name) const;

    // Jumps to a state now (layer -1: the first layer that has it). A name that is no state
    // but a clip plays that clip in the first layer. False (logged) when nothing has the name.
    bool play(std::string_view stateName, int layer = -1, float normalizedTime = 0);

    int layerCount() const { return static_cast<int>(layers_.size()); }
    AnimatorStateInfo currentState(int layer = 0) const;
    AnimatorStateInfo nextState(int layer = 0) const;  // invalid unless in a transition
    bool isInTransition(int layer = 0) const;
    const std::string& currentStateName(int layer = 0) const;
    bool isInState(std::string_view name, int layer = 0) const { return currentStateName(layer) == name; }

    // Root motion of the last step, in world space.
    Vec3 deltaPosition() const { return deltaPosition_; }
    Quat deltaRotation() const { return deltaRotation_; }
    Vec3 velocity() const { return velocity_; }            // m/s
    float angularSpeed() const { return angularSpeed_; }  // degrees a second about the vertical

    // One step of `dt` seconds (the engine calls it after the late frame steps).
    void step(float dt);
    // The step time this animator uses this frame.
    float frameDeltaTime() const;

    static const std::vector<Animator*>& all();

    // Scene bindings: buttons, event lists and animation events reach these by name.
    void Play(const std::string& state) { play(state); }
    void SetTrigger(const std::string& name) { setTrigger(name); }
    void ResetTrigger(const std::string& name) { resetTrigger(name); }

    static void describe(TypeBuilder<Animator>& t);

protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        float dampVelocity = 0;
    };
    struct Playing {
        int state = -1;       // index into the layer's states, or into adHoc_ when >= kAdHoc
        double time = 0;      // seconds in the state (state speed applied)
        double prevTime = 0;  // its time before the last step
        bool fresh = true;    // events at its very start are still to fire
    };
    struct LayerRun {
        Playing current;
        Playing next;
        float fadeElapsed = 0;
        float fadeDuration = 0;
    };
    struct StateRef {
        const AnimatorState* state = nullptr;
        const AnimationClip* clip = nullptr;
    };
    static constexpr int kAdHoc = 1 << 20;

    void compile();
    void restartLayers();
    int parameterIndex(std::string_view name, AnimatorParameterType type, bool forWrite) const;
    StateRef stateRef(int layer, int state) const;
    int findStateIndex(int layer, std::string_view name) const;
    float stateLength(const StateRef& s) const;
    AnimatorStateInfo infoOf(int layer, const Playing& p) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool exitTimeReached(const AnimatorTransition& t, const StateRef& s, double before, double after) const;
    void consumeTriggers(const AnimatorTransition& t);
    void chooseTransition(int layer);
    void advance(int layer, Playing& p, double dt);
    void pose(int layer);
    void computeRootMotion(float dt);
    void deliverRootMotion();
    float floatOrZero(const std::string& name) const;
    void warnOnce(std::string_view name, const char* problem) const;

    std::vector<Value> values_;
    std::unordered_map<std::string, int> parameterIndex_;
    std::vector<LayerRun> layers_;
    std::vector<AnimatorState> adHoc_;  // clips played by name without a state
    struct PendingEvents {
        int layer;
        int state;
        double from, to;
        bool includeStart;
    };
    std::vector<PendingEvents> pendingEvents_;  // events of this step, fired after the pose
    // The objects each clip's tracks pose, found once (by clip, for the controller compiled).
    std::unordered_map<const AnimationClip*, std::vector<Ref<Transform>>> clipTargets_;
    std::vector<Ref<Transform>>& targetsOf(const AnimationClip& clip);
    void firePendingEvents();
    mutable std::vector<std::string> warned_;
    bool compiled_ = false;
    Vec3 deltaPosition_{0, 0, 0};
    Quat deltaRotation_{1, 0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    float angularSpeed_ = 0;
};

} // namespace citydrive
