/*
 * Reads and writes clips in scene form, samples their tracks to pose objects, and fires their
 * events. Loading has two stages: each codec checks the form of its value at once and queues the
 * checks that need scene objects on ctx.deferred. In play, apply maps state time to clip time,
 * samples each track and sets or blends the result, while fireEvents works on unwrapped state time
 * so that it can count passes of a looping clip. Both take the clip's end from duration. The load
 * check and fire look up an event's receiver through the same helper, so they choose by the same
 * rule.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/Guard.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/animation/NamedEnum.h"

namespace citydrive {

namespace {
// Times closer than this count as equal: frame times summed in floats land a hair short of
// (or past) a key time, and an event must still fire in the frame that reaches it.
constexpr double kTimeEpsilon = 1e-5;

// Takes the first component, in the object's own order, whose type has the operation; components
// without type info are passed over. op is written only on success.
Component* findReceiver(GameObject& object, const std::string& function, const OpInfo** op) {
    for (const auto& c : object.components()) {
        const TypeInfo* type = c->typeInfo();
        if (!type) continue;
        if (const OpInfo* o = type->op(function)) {
            *op = o;
            return c.get();
        }
    }
    return nullptr;
}
} // namespace

namespace {
// The same table serves read, write and kind, so a name changed here changes what files may
// contain as well as what is written.
constexpr std::pair<const char*, AnimatedProperty> kProperties[] = {{"localPosition", AnimatedProperty::LocalPosition},
                                                                    {"localRotation", AnimatedProperty::LocalRotation},
                                                                    {"localScale", AnimatedProperty::LocalScale},
                                                                    {"active", AnimatedProperty::Active}};
constexpr std::pair<const char*, KeyInterpolation> kInterpolations[] = {{"linear", KeyInterpolation::Linear},
                                                                        {"constant", KeyInterpolation::Constant}};
} // namespace

void FieldCodec<AnimatedProperty>::read(AnimatedProperty& v, const Json& j, LoadContext& ctx) {
    codec::readNamedEnum<AnimatedProperty>(v, j, ctx, kProperties);
}
void FieldCodec<AnimatedProperty>::write(const AnimatedProperty& v, JsonWriter& out) {
    codec::writeNamedEnum<AnimatedProperty>(v, out, kProperties);
}
void FieldCodec<AnimatedProperty>::kind(JsonWriter& out) { codec::namedEnumKind<AnimatedProperty>(out, kProperties); }

void FieldCodec<KeyInterpolation>::read(KeyInterpolation& v, const Json& j, LoadContext& ctx) {
    codec::readNamedEnum<KeyInterpolation>(v, j, ctx, kInterpolations);
}
void FieldCodec<KeyInterpolation>::write(const KeyInterpolation& v, JsonWriter& out) {
    codec::writeNamedEnum<KeyInterpolation>(v, out, kInterpolations);
}
void FieldCodec<KeyInterpolation>::kind(JsonWriter& out) { codec::namedEnumKind<KeyInterpolation>(out, kInterpolations); }

// Each form ends up as a Vec3, whatever the track's property: true becomes (1, 0, 0), 0.5 becomes
// (0.5, 0, 0), and a list fills all three components.
void FieldCodec<AnimationKey>::read(AnimationKey& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::wrongType(j, "a key {\"time\", \"value\"}", ctx);
    // Unknown keys are refused, so a misspelt one is reported instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "time" && it.key() != "value") ctx.fail("unknown key \"" + it.key() + "\" in a key frame");
    if (!j.contains("time")) ctx.fail("a key frame needs a \"time\"");
    if (!j.contains("value")) ctx.fail("a key frame needs a \"value\"");
    v.time = codec::readFloat(j["time"], ctx);
    if (v.time < 0) ctx.fail("a key frame's time cannot be negative");
    const Json& value = j["value"];
    if (value.is_boolean()) v.value = Vec3(value.get<bool>() ? 1.0f : 0.0f, 0, 0);
    else if (value.is_number()) v.value = Vec3(codec::readFloat(value, ctx), 0, 0);
    else codec::readFloats(&v.value.x, 3, value, ctx);
}

// The value goes out as three numbers even if it was read as a flag: true comes back as [1, 0, 0],
// which reads to the same key.
void FieldCodec<AnimationKey>::write(const AnimationKey& v, JsonWriter& out) {
    out.beginObject();
    out.member("time", v.time);
    out.key("value");
    codec::writeFloats(&v.value.x, 3, out);
    out.endObject();
}

// The value is a number, true/false or a list of three numbers, by the track's property.
void FieldCodec<AnimationKey>::kind(JsonWriter& out) {
    codec::writeKind(out, "struct");
    out.key("fields");
    out.beginList();
    describeMember(out, "time", 0.0f);
    // Described by hand with kind "any", since no single field type covers the three forms a value
    // may take.
    out.beginObject();
    out.member("name", "value");
    out.member("kind", "any");
    out.key("default");
    out.value(0.0f);
    out.endObject();
    out.endList();
}

// An empty path stays empty in v, which apply takes to mean the root itself; only the lookup below
// uses "." for it.
void FieldCodec<AnimationPath>::read(AnimationPath& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) codec::wrongType(j, "a path below the animator's object", ctx);
    v.path = j.get<std::string>();
    if (!v.path.empty() && v.path.front() == '/') ctx.fail("an animated path is relative to the animator's object");
    // The check runs after this call, so it holds its own copies of the context and the path and
    // not references to them.
    LoadContext where = ctx;
    const std::string path = v.path.empty() ? "." : v.path;
    ctx.deferred->push_back([where, path]() mutable {
        if (!where.resolveObject || !where.resolveObject(path))
            where.fail("no object at \"" + path + "\" below the animator's object");
    });
}

void FieldCodec<AnimationPath>::write(const AnimationPath& v, JsonWriter& out) { out.value(v.path); }
void FieldCodec<AnimationPath>::kind(JsonWriter& out) { codec::writeKind(out, "path"); }

// Optional parameters missing from the file keep the values v came with. The function name is
// checked against real components only in the deferred step, once the target can be looked up.
void FieldCodec<AnimationEvent>::read(AnimationEvent& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::wrongType(j, "an event {\"time\", \"function\"}", ctx);
    static const char* const kKeys[] = {"time",         "function",       "target",         "intParameter",
                                        "floatParameter", "stringParameter", "boolParameter"};
    for (auto it = j.begin(); it != j.end(); ++it)
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return it.key() == k; }) ==
            std::end(kKeys))
            ctx.fail("unknown key \"" + it.key() + "\" in an animation event");
    if (!j.contains("time")) ctx.fail("an animation event needs a \"time\"");
    if (!j.contains("function") || !j["function"].is_string()) ctx.fail("an animation event needs a \"function\" name");
    v.time = codec::readFloat(j["time"], ctx);
    if (v.time < 0) ctx.fail("an animation event's time cannot be negative");
    v.function = j["function"].get<std::string>();
    if (j.contains("intParameter")) FieldCodec<int>::read(v.intParameter, j["intParameter"], ctx);
    if (j.contains("floatParameter")) v.floatParameter = codec::readFloat(j["floatParameter"], ctx);
    if (j.contains("stringParameter")) FieldCodec<std::string>::read(v.stringParameter, j["stringParameter"], ctx);
    if (j.contains("boolParameter")) FieldCodec<bool>::read(v.boolParameter, j["boolParameter"], ctx);
    // Without a "target" the check looks at the animator's own object, the one fire will fall back
    // on.
    std::string targetPath = ".";
    if (j.contains("target")) {
        if (!j["target"].is_string()) codec::wrongType(j["target"], "an object path", ctx);
        std::string type;
        codec::splitReference(j["target"].get<std::string>(), targetPath, type);
        if (!type.empty()) ctx.fail("an event's target is an object; the operation is looked up on its components");
    }
    const bool explicitTarget = j.contains("target");
    LoadContext where = ctx;
    // The deferred step reads the function from this event and may write its target, so the event
    // must stay at this address until that step has run.
    AnimationEvent* event = &v;
    ctx.deferred->push_back([where, targetPath, explicitTarget, event]() mutable {
        GameObject* g = where.resolveObject ? where.resolveObject(targetPath) : nullptr;
        if (!g) where.fail("no object at \"" + targetPath + "\" for the event");
        const OpInfo* op = nullptr;
        if (!findReceiver(*g, event->function, &op))
            where.fail("no component at \"" + g->path() + "\" has an operation \"" + event->function + "\"");
        // Stored only when the file names a target. Otherwise it stays empty, and fire uses
        // whichever animator object it is given.
        if (explicitTarget) event->target = g;
    });
}

// The plain assignment also copies the source's target, so the remapped one has to be set after
// it. This is why events need more than the simple copy the other codecs here use.
void FieldCodec<AnimationEvent>::copy(AnimationEvent& d, const AnimationEvent& s, const CloneContext& ctx) {
    d = s;
    d.target = ctx.remap(s.target.get());
}

// Every member is written, including parameters that still have their default values.
void FieldCodec<AnimationEvent>::write(const AnimationEvent& v, JsonWriter& out) {
    out.beginObject();
    out.member("time", v.time);
    out.member("function", v.function);
    out.key("target");
    codec::writeObject(v.target.get(), out);
    out.member("intParameter", v.intParameter);
    out.member("floatParameter", v.floatParameter);
    out.member("stringParameter", v.stringParameter);
    out.member("boolParameter", v.boolParameter);
    out.endObject();
}

// "function" names an operation of a component on the target (the animator's object when
// there is no target).
void FieldCodec<AnimationEvent>::kind(JsonWriter& out) {
    // Defaults come from a default-constructed event, so the description follows the struct when
    // its initial values change.
    const AnimationEvent d;
    codec::writeKind(out, "struct");
    out.key("fields");
    out.beginList();
    describeMember(out, "time", d.time);
    // Written by hand to give the kind "operation"; the field itself is a plain string.
    out.beginObject();
    out.member("name", "function");
    out.member("kind", "operation");
    out.key("default");
    out.value(d.function);
    out.endObject();
    describeMember(out, "target", d.target);
    describeMember(out, "intParameter", d.intParameter);
    describeMember(out, "floatParameter", d.floatParameter);
    describeMember(out, "stringParameter", d.stringParameter);
    describeMember(out, "boolParameter", d.boolParameter);
    out.endList();
}

// The result tells whether a receiver was found, not how the operation went.
bool AnimationEvent::fire(GameObject& animatorObject) const {
    GameObject* object = target ? target.get() : &animatorObject;
    const OpInfo* op = nullptr;
    Component* receiver = findReceiver(*object, function, &op);
    if (!receiver) {
        Log::warning("Animation event \"" + function + "\" has no receiver at " + object->path());
        return false;
    }
    // All four parameters are filled in and kind carries the type the operation declares, so one
    // event form serves operations with different arguments.
    OpArg arg;
    arg.kind = op->arg;
    arg.i = intParameter;
    arg.f = floatParameter;
    arg.s = stringParameter;
    arg.b = boolParameter;
    // The call goes through guarded, with the receiver and function name passed along, instead of
    // being made directly.
    guarded(receiver, function, [&] { op->call(*receiver, arg); });
    return true;
}

// Needs keys in time order, since it uses a binary search. With keys 0 at 0 s and 10 at 2 s, time
// 0.5 gives f = 0.25 and the value 2.5. Where two inner keys share a time, the later one in the
// list applies from that time on.
Vec3 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec3(0, 0, 0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const AnimationKey& k) { return t < k.time; });
    // The two early returns leave time strictly between the first and last key, so next is neither
    // begin nor end and prev exists.
    const auto prev = next - 1;
    // An active flag has no halfway state, so it steps from key to key even when the track says
    // linear.
    if (interpolation == KeyInterpolation::Constant || property == AnimatedProperty::Active) return prev->value;
    const float span = next->time - prev->time;
    const float f = span > 0 ? (time - prev->time) / span : 1.0f;
    return prev->value + (next->value - prev->value) * f;
}

// A positive length wins even if keys or events lie beyond it. With length 0, a last key at 1 s
// and an event at 3 s give 3; an empty clip gives 0.
float AnimationClip::duration() const {
    if (length > 0) return length;
    float d = 0;
    for (const auto& t : tracks) d = std::max(d, t.lastKeyTime());
    for (const auto& e : events) d = std::max(d, e.time);
    return d;
}

// Looks up each track's object afresh on every call; callers that pose at each step can keep the
// list and use the other overload.
void AnimationClip::apply(Transform& root, double time, float weight) const {
    std::vector<Ref<Transform>> targets;
    apply(root, time, weight, targets);
}

// targets belongs to one clip and one root. It is rebuilt only when its size differs from the
// track count, so a list filled for another clip with equally many tracks would pose that clip's
// objects.
void AnimationClip::apply(Transform& root, double time, float weight, std::vector<Ref<Transform>>& targets) const {
    if (tracks.empty() || weight <= 0) return;
    const float w = std::min(weight, 1.0f);
    const double len = duration();
    double t = time;
    // With length 4, time 9 gives 1 when looping and 4 when not. A looping clip at exactly 4 is
    // back at 0, so its end pose is never held. The division by len is why zero length is kept
    // out.
    if (len > 0) t = loop ? std::fmod(std::max(0.0, time), len) : std::min(time, len);
    // Narrowed to float only after wrapping, so a long-running loop keeps its precision.
    const float ft = static_cast<float>(t);
    if (targets.size() != tracks.size()) targets.assign(tracks.size(), Ref<Transform>());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        const auto& track = tracks[i];
        Transform* target = targets[i].get();
        if (!target) {
            target = track.path.path.empty() ? &root : root.find(track.path.path);
            // A failed lookup stores null, so the search is repeated at the next step and an
            // object that appears later is picked up.
            targets[i] = target;
        }
        if (!target) continue; // the object was removed since the scene was loaded
        const Vec3 v = track.sample(ft);
        switch (track.property) {
        case AnimatedProperty::LocalPosition:
            // Below full weight the blend starts from the object's present value: from 0 towards
            // 10 at weight 0.25 gives 2.5. Several clips applied to one object therefore build on
            // each other in call order.
            target->setLocalPosition(w < 1 ? glm::mix(target->localPosition(), v, w) : v);
            break;
        case AnimatedProperty::LocalRotation:
            // Angles are interpolated in the track first and turned into a quaternion here; slerp
            // only blends that result with the present rotation.
            target->setLocalRotation(w < 1 ? glm::slerp(target->localRotation(), math::fromEuler(v), w) : math::fromEuler(v));
            break;
        case AnimatedProperty::LocalScale: target->setLocalScale(w < 1 ? glm::mix(target->localScale(), v, w) : v); break;
        case AnimatedProperty::Active:
            if (w >= 0.5f) target->gameObject().setActive(v.x > 0.5f);
            break;
        }
    }
}

// from and to are state time, not wrapped to the clip. For consecutive calls, each from should be
// the previous to, or events are skipped or repeated.
void AnimationClip::fireEvents(GameObject& owner, double from, double to, bool includeStart) const {
    if (events.empty() || to < from) return;
    // Consecutive windows (from, to] tile the time line, so each event fires once per pass.
    const auto inWindow = [&](double t) {
        // Both ends shift by the same tolerance, so neighbouring windows still meet without
        // overlap. An event at 1 fires in a window ending at 0.999995, because 1 is within
        // 1.000005, and the next window, starting there, leaves it out.
        return includeStart ? (t >= from - kTimeEpsilon && t <= to + kTimeEpsilon)
                            : (t > from + kTimeEpsilon && t <= to + kTimeEpsilon);
    };
    // Files may list events in any order; they fire in time order.
    std::vector<std::pair<double, const AnimationEvent*>> due;
    // Due events are gathered across all passes before any fires, so they can be put in order
    // first.
    const double len = duration();
    if (!loop || len <= 0) {
        // A clip that has ended holds its last frame: events past its length never fire.
        for (const auto& e : events)
            if ((len <= 0 || e.time <= len + kTimeEpsilon) && inWindow(e.time)) due.emplace_back(e.time, &e);
    } else {
        // Looping: pass k places the events at k * len + time.
        for (double base = std::floor(std::max(0.0, from) / len) * len; base <= to + kTimeEpsilon; base += len)
            for (const auto& e : events)
                if (inWindow(base + e.time)) due.emplace_back(base + e.time, &e);
    }
    // Stable, so events at the same time keep their listed order. In a looping clip, one at the
    // very end of a pass comes before one at time 0 of the next.
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // due points into events, so the list must not change while these run. An event without a
    // receiver only logs a warning, and the rest still fire.
    for (const auto& [t, e] : due) e->fire(owner);
}

// The track starts without keys; the caller adds them in time order. The reference lasts only
// until tracks next grows, so finish one track before adding another.
AnimationTrack& AnimationClip::addTrack(std::string path, AnimatedProperty property, KeyInterpolation interpolation) {
    AnimationTrack t;
    t.path.path = std::move(path);
    t.property = property;
    t.interpolation = interpolation;
    tracks.push_back(std::move(t));
    return tracks.back();
}

// Inserts after events with the same time, so those fire in the order they were added. The binary
// search expects the list to be in time order already. The returned reference holds until events
// next changes.
AnimationEvent& AnimationClip::addEvent(float time, std::string function) {
    AnimationEvent e;
    e.time = time;
    e.function = std::move(function);
    const auto at = std::upper_bound(events.begin(), events.end(), time,
                                     [](float t, const AnimationEvent& x) { return t < x.time; });
    return *events.insert(at, std::move(e));
}

} // namespace citydrive
