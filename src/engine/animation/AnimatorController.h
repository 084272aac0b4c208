#pragma once
// What an Animator plays: named parameters, clips, and per layer a small state machine of
// named states joined by transitions on parameter conditions.
//
// Scene form (the Animator's "controller" field):
//   {"parameters": [{"name": "Forward", "type": "Float"}, {"name": "OnGround", "type": "Bool", "default": true},
//                   {"name": "Shoot", "type": "Trigger"}],
//    "clips": [ ...see AnimationClip.h... ],
//    "layers": [{"name": "Base Layer", "defaultState": "Grounded",
//                "states": [{"name": "Grounded", "rootMotion": 1}, {"name": "Airborne"},
//                           {"name": "CountDown", "clip": "CountDown", "speed": 1}],
//                "transitions": [{"from": "Grounded", "to": "Airborne", "duration": 0.1,
//                                 "conditions": [{"parameter": "OnGround", "mode": "IfNot"}]},
//                                {"from": "Any State", "to": "CountDown", "conditions": [...]},
//                                {"from": "Landing", "to": "Grounded", "hasExitTime": true, "exitTime": 0.9}]}],
//    "walkSpeed": 1.6, "runSpeed": 5.5, "turnSpeed": 90}
// or the name of a built-in controller: "Locomotion" (see locomotion()).
//
// Without layers the animator makes a base layer with one state per clip (named as the clip)
// and no default state: nothing plays until Play("name") is called.
//
// Root motion: a state with rootMotion > 0 moves its owner along the owner's forward axis from
// the float "Forward" (0.5 walks at walkSpeed, 1 runs at runSpeed, linear in between and below;
// negative walks backwards) and turns it about the vertical axis by "Turn" x turnSpeed degrees
// a second, both times rootMotion and the animator's speed. Only the first layer moves the root.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/animation/AnimationClip.h"

namespace citydrive {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

template <>
struct FieldCodec<AnimatorParameter> {
    static void read(AnimatorParameter& v, const Json& j, LoadContext& ctx);
    static void copy(AnimatorParameter& d, const AnimatorParameter& s, const CloneContext&) { d = s; }
    static void write(const AnimatorParameter& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

// If / IfNot test a bool or trigger; Greater / Less a float or int; Equals / NotEqual an int.
enum class ConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };

template <>
struct FieldCodec<ConditionMode> {
    static void read(ConditionMode& v, const Json& j, LoadContext& ctx);
    static void copy(ConditionMode& d, const ConditionMode& s, const CloneContext&) { d = s; }
    static void write(const ConditionMode& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;

    static void describe(StructBuilder<AnimatorCondition>& s) {
        s.field("parameter", &AnimatorCondition::parameter)
            .field("mode", &AnimatorCondition::mode)
            .field("threshold", &AnimatorCondition::threshold);
    }
};

// "Any State" as `from` leaves any other state. A transition needs conditions, an exit time,
// or both; all its conditions must hold, and the triggers among them are used up when it is
// taken. With hasExitTime it waits until the state's normalised time reaches exitTime (on a
// looping state: each pass through the fraction of exitTime). `duration` (seconds) cross-fades;
// during it the source stays the current state and the destination is the next state.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
    float duration = 0;

    static void describe(StructBuilder<AnimatorTransition>& s) {
        s.field("from", &AnimatorTransition::from)
            .field("to", &AnimatorTransition::to)
            .field("conditions", &AnimatorTransition::conditions)
            .field("hasExitTime", &AnimatorTransition::hasExitTime)
            .field("exitTime", &AnimatorTransition::exitTime)
            .field("duration", &AnimatorTransition::duration);
    }
};

struct AnimatorState {
    std::string name;
    std::string clip;        // "" plays nothing (the state lasts one second of normalised time)
    float speed = 1;
    float rootMotion = 0;    // how much Forward/Turn move the owner in this state

    static void describe(StructBuilder<AnimatorState>& s) {
        s.field("name", &AnimatorState::name)
            .field("clip", &AnimatorState::clip)
            .field("speed", &AnimatorState::speed)
            .field("rootMotion", &AnimatorState::rootMotion);
    }
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState;  // "" : the first state
    float weight = 1;          // how strongly its clips pose the objects over the layers before
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    static void describe(StructBuilder<AnimatorLayer>& s) {
        s.field("name", &AnimatorLayer::name)
            .field("defaultState", &AnimatorLayer::defaultState)
            .field("weight", &AnimatorLayer::weight)
            .field("states", &AnimatorLayer::states)
            .field("transitions", &AnimatorLayer::transitions);
    }
};

struct AnimatorController {
    static constexpr const char* kAnyState = "Any State";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorLayer> layers;
    float walkSpeed = 1.6f;  // m/s at Forward 0.5
    float runSpeed = 5.5f;   // m/s at Forward 1
    float turnSpeed = 90;    // degrees a second at Turn 1

    const AnimationClip* findClip(std::string_view name) const;
    const AnimatorParameter* findParameter(std::string_view name) const;
    // The first inconsistency (unknown state, clip or parameter, a condition that does not fit
    // its parameter's type, a transition that could never wait for anything), or "" when none.
    std::string validate() const;
    // Speed of the root at a Forward value (see above).
    float rootSpeed(float forward) const;

    // The character controller that on-foot characters use: floats Forward, Turn, Jump,
    // JumpLeg; bools Crouch, OnGround, Punch, run, CarSitting, CarJump; triggers Shoot, ShootB;
    // base layer states "Grounded" (root motion), "Airborne", "Crouching" (root motion at half).
    static AnimatorController locomotion();
    // A built-in controller by name; false when there is none.
    static bool builtIn(std::string_view name, AnimatorController& out);
    static const std::vector<std::string>& builtInNames();
};

template <>
struct FieldCodec<AnimatorController> {
    static void read(AnimatorController& v, const Json& j, LoadContext& ctx);
    static void copy(AnimatorController& d, const AnimatorController& s, const CloneContext& ctx);
    static void write(const AnimatorController& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

} // namespace citydrive
