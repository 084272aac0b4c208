#pragma once
// An animation clip: key-framed tracks that pose child objects of the animator's object (local
// position, rotation, scale, active) and events at key times that call an operation by name.
//
// Scene form (inside an Animator's "controller": {"clips": [...]}):
//   {"name": "Countdown", "length": 4, "loop": false,
//    "tracks": [{"path": "Three", "property": "active", "interpolation": "constant",
//                "keys": [{"time": 0, "value": true}, {"time": 1, "value": false}]},
//               {"path": "Go", "property": "localScale", "keys": [{"time": 3, "value": [1, 1, 1]}]}],
//    "events": [{"time": 0, "function": "PlayThree"},
//               {"time": 3, "function": "Playgo", "target": "/Sounds"}]}
//
// `path` is relative to the animator's object ("" is the object itself) and must exist when the
// scene is loaded. An event calls the operation `function` on the first component that has it,
// on `target` (default: the animator's object); an operation with an argument takes the one of
// intParameter / floatParameter / stringParameter / boolParameter that matches its kind.
// Rotation keys are Euler angles in degrees, interpolated angle by angle (so 0 -> 360 spins).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/Math.h"
#include "engine/TypeRegistry.h"

namespace citydrive {

enum class AnimatedProperty { LocalPosition = 0, LocalRotation = 1, LocalScale = 2, Active = 3 };
enum class KeyInterpolation { Linear = 0, Constant = 1 };

template <>
struct FieldCodec<AnimatedProperty> {
    static void read(AnimatedProperty& v, const Json& j, LoadContext& ctx);
    static void copy(AnimatedProperty& d, const AnimatedProperty& s, const CloneContext&) { d = s; }
    static void write(const AnimatedProperty& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};
template <>
struct FieldCodec<KeyInterpolation> {
    static void read(KeyInterpolation& v, const Json& j, LoadContext& ctx);
    static void copy(KeyInterpolation& d, const KeyInterpolation& s, const CloneContext&) { d = s; }
    static void write(const KeyInterpolation& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

// A key: a time in seconds and a value (x only for "active": above 0.5 is on). In files the
// value is a number, true/false, or a list of three numbers.
struct AnimationKey {
    float time = 0;
    Vec3 value{0, 0, 0};
};

template <>
struct FieldCodec<AnimationKey> {
    static void read(AnimationKey& v, const Json& j, LoadContext& ctx);
    static void copy(AnimationKey& d, const AnimationKey& s, const CloneContext&) { d = s; }
    static void write(const AnimationKey& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

// A path below the animator's object; checked against the scene when the file is loaded.
struct AnimationPath {
    std::string path;
};

template <>
struct FieldCodec<AnimationPath> {
    static void read(AnimationPath& v, const Json& j, LoadContext& ctx);
    static void copy(AnimationPath& d, const AnimationPath& s, const CloneContext&) { d = s; }
    static void write(const AnimationPath& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

struct AnimationTrack {
    AnimationPath path;
    AnimatedProperty property = AnimatedProperty::LocalPosition;
    KeyInterpolation interpolation = KeyInterpolation::Linear;
    std::vector<AnimationKey> keys; // in time order

    // The value at `time` (held before the first and after the last key).
    Vec3 sample(float time) const;
    float lastKeyTime() const { return keys.empty() ? 0 : keys.back().time; }

    static void describe(StructBuilder<AnimationTrack>& s) {
        s.field("path", &AnimationTrack::path)
            .field("property", &AnimationTrack::property)
            .field("interpolation", &AnimationTrack::interpolation)
            .field("keys", &AnimationTrack::keys);
    }
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    Ref<GameObject> target; // empty: the animator's own object
    int intParameter = 0;
    float floatParameter = 0;
    std::string stringParameter;
    bool boolParameter = false;

    // Calls the operation on the first component of the target object that has it; false (and
    // a warning) when none has.
    bool fire(GameObject& animatorObject) const;
};

template <>
struct FieldCodec<AnimationEvent> {
    static void read(AnimationEvent& v, const Json& j, LoadContext& ctx);
    static void copy(AnimationEvent& d, const AnimationEvent& s, const CloneContext& ctx);
    static void write(const AnimationEvent& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

struct AnimationClip {
    std::string name;
    // Seconds; 0 means "up to the last key or event".
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events; // in time order

    float duration() const;

    // Poses the tracks' objects at clip time `time` (wrapped for looping clips, held at the end
    // otherwise). Objects are looked up below `root` by path. With `weight` below 1 the pose is
    // blended from the objects' current values (the active flag switches at half weight).
    void apply(Transform& root, double time, float weight = 1) const;
    // The same, with the tracks' objects found once: `targets` (one per track, filled on first
    // use and again for an object that has gone) is kept by the caller between steps.
    void apply(Transform& root, double time, float weight, std::vector<Ref<Transform>>& targets) const;
    // Fires, in order, the events whose time lies in (from, to] of the clip's own time line
    // (both in state time: looping clips fire again on every pass). With `includeStart` an event
    // exactly at `from` fires too (the first evaluation of a state).
    void fireEvents(GameObject& owner, double from, double to, bool includeStart) const;

    // Builders for clips made in code.
    AnimationTrack& addTrack(std::string path, AnimatedProperty property,
                             KeyInterpolation interpolation = KeyInterpolation::Linear);
    AnimationEvent& addEvent(float time, std::string function);

    static void describe(StructBuilder<AnimationClip>& s) {
        s.field("name", &AnimationClip::name)
            .field("length", &AnimationClip::length)
            .field("loop", &AnimationClip::loop)
            .field("tracks", &AnimationClip::tracks)
            .field("events", &AnimationClip::events);
    }
};

} // namespace citydrive
