/*
 * Turns scene JSON into animator controller data and back, and checks that the names inside it fit
 * together. Reading takes either an object, filled key by key and then passed to validate, or a
 * string, which builtIn answers with a controller made in code that skips validate. States,
 * transitions and conditions refer to clips, states and parameters by name, so checking has to
 * wait until the whole object has been read. No playback state is kept here: the lookups and
 * rootSpeed are const and depend only on the controller's own data.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/Json.h"
#include "engine/animation/NamedEnum.h"

namespace citydrive {

namespace {
// Together with isSwitchType this splits the four parameter types into two groups without overlap;
// validate matches condition modes against them.
bool isNumericType(AnimatorParameterType t) { return t == AnimatorParameterType::Float || t == AnimatorParameterType::Int; }
bool isSwitchType(AnimatorParameterType t) { return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger; }

// Shared by the parameter codec's read, write and kind, so what is saved can be loaded again. The
// strings are part of the scene format: changing one makes scenes that use the old name
// unreadable.
constexpr std::pair<const char*, AnimatorParameterType> kParameterTypes[] = {{"Float", AnimatorParameterType::Float},
                                                                            {"Int", AnimatorParameterType::Int},
                                                                            {"Bool", AnimatorParameterType::Bool},
                                                                            {"Trigger", AnimatorParameterType::Trigger}};
constexpr std::pair<const char*, ConditionMode> kConditionModes[] = {
    {"If", ConditionMode::If},       {"IfNot", ConditionMode::IfNot},   {"Greater", ConditionMode::Greater},
    {"Less", ConditionMode::Less},   {"Equals", ConditionMode::Equals}, {"NotEqual", ConditionMode::NotEqual}};

// Returns a pointer into layer.states, or null when no state has the name; adding or removing
// states can leave the pointer dangling.
const AnimatorState* findState(const AnimatorLayer& layer, std::string_view name) {
    for (const auto& s : layer.states)
        if (s.name == name) return &s;
    return nullptr;
}
} // namespace

void FieldCodec<AnimatorParameter>::read(AnimatorParameter& v, const Json& j, LoadContext& ctx) {
    if (!j.is_object()) codec::wrongType(j, "a parameter {\"name\", \"type\"}", ctx);
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "type" && it.key() != "default")
            ctx.fail("unknown key \"" + it.key() + "\" in an animator parameter");
    // The lines that follow read "name" and "type" without another test, so they count on ctx.fail
    // not returning.
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
        ctx.fail("an animator parameter needs a \"name\"");
    v.name = j["name"].get<std::string>();
    if (!j.contains("type")) ctx.fail("the animator parameter \"" + v.name + "\" needs a \"type\"");
    // The type has to be known before "default" is looked at, because it decides which member the
    // default goes into and which JSON value is accepted.
    codec::readNamedEnum<AnimatorParameterType>(v.type, j["type"], ctx, kParameterTypes);
    // Without a "default" the members keep what v came in with: 0 or false for a newly made
    // parameter. v is not reset here.
    if (!j.contains("default")) return;
    const Json& d = j["default"];
    // Only the member that fits the type is set: {"type": "Int", "default": 3} gives defaultInt 3
    // and leaves defaultFloat and defaultBool alone.
    switch (v.type) {
    case AnimatorParameterType::Float: v.defaultFloat = codec::readFloat(d, ctx); break;
    case AnimatorParameterType::Int: FieldCodec<int>::read(v.defaultInt, d, ctx); break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: FieldCodec<bool>::read(v.defaultBool, d, ctx); break;
    }
}

void FieldCodec<AnimatorParameter>::write(const AnimatorParameter& v, JsonWriter& out) {
    out.beginObject();
    out.member("name", v.name);
    out.key("type");
    codec::writeNamedEnum<AnimatorParameterType>(v.type, out, kParameterTypes);
    out.key("default");
    // Writes the one default that belongs to the type, even when it is 0 or false. Values left in
    // the other default members are not saved.
    switch (v.type) {
    case AnimatorParameterType::Float: out.value(v.defaultFloat); break;
    case AnimatorParameterType::Int: out.value(v.defaultInt); break;
    case AnimatorParameterType::Bool:
    case AnimatorParameterType::Trigger: out.value(v.defaultBool); break;
    }
    out.endObject();
}

// "default" is a number or true/false, by the parameter's type.
void FieldCodec<AnimatorParameter>::kind(JsonWriter& out) {
    codec::writeKind(out, "struct");
    out.key("fields");
    out.beginList();
    describeMember(out, "name", std::string());
    out.beginObject();
    out.member("name", "type");
    codec::namedEnumKind<AnimatorParameterType>(out, kParameterTypes);
    // This "Float" and the 0 below repeat the initial values of AnimatorParameter by hand, so they
    // have to change together with the struct.
    out.member("default", "Float");
    out.endObject();
    out.beginObject();
    out.member("name", "default");
    out.member("kind", "any");
    out.member("default", 0);
    out.endObject();
    out.endList();
}

void FieldCodec<ConditionMode>::read(ConditionMode& v, const Json& j, LoadContext& ctx) {
    codec::readNamedEnum<ConditionMode>(v, j, ctx, kConditionModes);
}
void FieldCodec<ConditionMode>::write(const ConditionMode& v, JsonWriter& out) {
    codec::writeNamedEnum<ConditionMode>(v, out, kConditionModes);
}
void FieldCodec<ConditionMode>::kind(JsonWriter& out) { codec::namedEnumKind<ConditionMode>(out, kConditionModes); }

void FieldCodec<AnimatorController>::read(AnimatorController& v, const Json& j, LoadContext& ctx) {
    // The string form replaces v with the built-in controller and returns early, so neither the
    // key loop nor validate runs for it.
    if (j.is_string()) {
        if (!AnimatorController::builtIn(j.get<std::string>(), v))
            ctx.fail("no built-in animator controller named \"" + j.get<std::string>() + "\"");
        return;
    }
    if (!j.is_object()) codec::wrongType(j, "an animator controller or the name of a built-in one", ctx);
    // Starts from a new controller so that keys absent from the JSON get their defaults instead of
    // keeping values v held before.
    v = AnimatorController{};
    // ctx.field is extended for each key so that a failure names the member, as in
    // "controller.layers" when the base is "controller". It is put back before validate, whose
    // messages concern the controller as a whole.
    const std::string base = ctx.field;
    for (auto it = j.begin(); it != j.end(); ++it) {
        ctx.field = base + "." + it.key();
        const std::string& key = it.key();
        if (key == "parameters") FieldCodec<std::vector<AnimatorParameter>>::read(v.parameters, it.value(), ctx);
        else if (key == "clips") FieldCodec<std::vector<AnimationClip>>::read(v.clips, it.value(), ctx);
        else if (key == "layers") FieldCodec<std::vector<AnimatorLayer>>::read(v.layers, it.value(), ctx);
        else if (key == "walkSpeed") v.walkSpeed = codec::readFloat(it.value(), ctx);
        else if (key == "runSpeed") v.runSpeed = codec::readFloat(it.value(), ctx);
        else if (key == "turnSpeed") v.turnSpeed = codec::readFloat(it.value(), ctx);
        else ctx.fail("unknown field");
    }
    ctx.field = base;
    // Runs after the loop because keys are taken in the order the JSON gives them: "layers" may
    // name clips or parameters that are read later.
    if (const std::string problem = v.validate(); !problem.empty()) ctx.fail(problem);
}

void FieldCodec<AnimatorController>::copy(AnimatorController& d, const AnimatorController& s, const CloneContext& ctx) {
    // Members are copied one by one because the clips need their own codec and the context. A
    // member added to AnimatorController must be added here too, or clones keep the default for
    // it.
    d.parameters = s.parameters;
    d.layers = s.layers;
    d.walkSpeed = s.walkSpeed;
    d.runSpeed = s.runSpeed;
    d.turnSpeed = s.turnSpeed;
    // Clips hold event targets that must point into the copied tree.
    FieldCodec<std::vector<AnimationClip>>::copy(d.clips, s.clips, ctx);
}

// Always writes the full object form, also for a controller that was loaded by a built-in name;
// the name itself is not stored in the controller.
void FieldCodec<AnimatorController>::write(const AnimatorController& v, JsonWriter& out) {
    out.beginObject();
    out.key("parameters");
    FieldCodec<std::vector<AnimatorParameter>>::write(v.parameters, out);
    out.key("clips");
    FieldCodec<std::vector<AnimationClip>>::write(v.clips, out);
    out.key("layers");
    FieldCodec<std::vector<AnimatorLayer>>::write(v.layers, out);
    out.member("walkSpeed", v.walkSpeed);
    out.member("runSpeed", v.runSpeed);
    out.member("turnSpeed", v.turnSpeed);
    out.endObject();
}

// Its fields, or (as "builtIn" lists) the name of a built-in controller instead.
void FieldCodec<AnimatorController>::kind(JsonWriter& out) {
    // A default-made controller supplies the default values listed below, so they follow the
    // struct's initial values.
    const AnimatorController d;
    codec::writeKind(out, "struct");
    out.key("fields");
    out.beginList();
    describeMember(out, "parameters", d.parameters);
    describeMember(out, "clips", d.clips);
    describeMember(out, "layers", d.layers);
    describeMember(out, "walkSpeed", d.walkSpeed);
    describeMember(out, "runSpeed", d.runSpeed);
    describeMember(out, "turnSpeed", d.turnSpeed);
    out.endList();
    out.key("builtIn");
    out.beginList();
    for (const auto& name : AnimatorController::builtInNames()) out.value(name);
    out.endList();
}

// The result points into clips and is null for an unknown name; changing the clips vector can
// invalidate it.
const AnimationClip* AnimatorController::findClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view name) const {
    for (const auto& p : parameters)
        if (p.name == name) return &p;
    return nullptr;
}

// Stops at the first problem and returns its text; an empty string means that none was found.
// Duplicate checks compare each entry with the earlier ones only, so each pair is tested once.
std::string AnimatorController::validate() const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        for (std::size_t k = 0; k < i; ++k)
            if (parameters[i].name == parameters[k].name) return "the parameter \"" + parameters[i].name + "\" is declared twice";
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name.empty()) return "a clip needs a \"name\"";
        for (std::size_t k = 0; k < i; ++k)
            if (clips[i].name == clips[k].name) return "the clip \"" + clips[i].name + "\" is declared twice";
    }
    for (const auto& layer : layers) {
        const std::string where = "layer \"" + layer.name + "\": ";
        for (std::size_t i = 0; i < layer.states.size(); ++i) {
            const auto& s = layer.states[i];
            // "Any State" is reserved because transitions use it as their source. As no state can
            // carry it, a transition that leads to "Any State" is rejected further down as an
            // unknown state.
            if (s.name.empty() || s.name == kAnyState) return where + "a state needs a name other than \"Any State\"";
            for (std::size_t k = 0; k < i; ++k)
                if (layer.states[k].name == s.name) return where + "the state \"" + s.name + "\" is declared twice";
            if (!s.clip.empty() && !findClip(s.clip)) return where + "the state \"" + s.name + "\" plays an unknown clip \"" + s.clip + "\"";
        }
        if (!layer.defaultState.empty() && !findState(layer, layer.defaultState))
            return where + "the default state \"" + layer.defaultState + "\" is not one of its states";
        for (const auto& t : layer.transitions) {
            const std::string what = where + "the transition \"" + t.from + "\" -> \"" + t.to + "\" ";
            if (t.from != kAnyState && !findState(layer, t.from)) return what + "leaves an unknown state";
            if (!findState(layer, t.to)) return what + "leads to an unknown state";
            if (t.conditions.empty() && !t.hasExitTime) return what + "needs conditions or an exit time";
            if (t.duration < 0) return what + "has a negative duration";
            for (const auto& c : t.conditions) {
                const AnimatorParameter* p = findParameter(c.parameter);
                if (!p) return what + "tests an unknown parameter \"" + c.parameter + "\"";
                // Modes in neither group are Greater and Less, which fit both floats and ints.
                // Equals on a bool fails the numeric test below; Equals on a float passes that one
                // and is caught by the int test after it.
                const bool switchMode = c.mode == ConditionMode::If || c.mode == ConditionMode::IfNot;
                const bool intMode = c.mode == ConditionMode::Equals || c.mode == ConditionMode::NotEqual;
                if (switchMode && !isSwitchType(p->type))
                    return what + "tests the number \"" + c.parameter + "\" with If/IfNot";
                if (!switchMode && !isNumericType(p->type))
                    return what + "compares the switch \"" + c.parameter + "\" with a number";
                if (intMode && p->type != AnimatorParameterType::Int)
                    return what + "tests the float \"" + c.parameter + "\" for equality (use Greater/Less)";
            }
        }
    }
    return {};
}

float AnimatorController::rootSpeed(float forward) const {
    // The sign is dropped here and put back at the end, so backwards uses the same curve. Values
    // beyond 1 or -1 count as full speed.
    const float f = std::clamp(std::abs(forward), 0.0f, 1.0f);
    // Two straight pieces that meet at walkSpeed when f is 0.5. With speeds 1.6 and 5.5, forward
    // 0.75 gives 1.6 + 3.9 * 0.5 = 3.55 m/s, and forward -0.25 gives -0.8 m/s.
    const float s = f <= 0.5f ? walkSpeed * (f / 0.5f) : walkSpeed + (runSpeed - walkSpeed) * ((f - 0.5f) / 0.5f);
    return forward < 0 ? -s : s;
}

AnimatorController AnimatorController::locomotion() {
    AnimatorController c;
    using T = AnimatorParameterType;
    for (const char* f : {"Forward", "Turn", "Jump", "JumpLeg"}) c.parameters.push_back({f, T::Float});
    for (const char* b : {"Crouch", "OnGround", "Punch", "run", "CarSitting", "CarJump"}) c.parameters.push_back({b, T::Bool});
    for (const char* t : {"Shoot", "ShootB"}) c.parameters.push_back({t, T::Trigger});
    for (auto& p : c.parameters)
        if (p.name == "OnGround") p.defaultBool = true; // characters start standing

    AnimatorLayer base;
    base.defaultState = "Grounded";
    // The values are filled in member order: name, clip, speed, rootMotion. With empty clips these
    // states pose nothing; they differ in how far Forward and Turn move the owner, and Airborne
    // does not let them move it at all.
    base.states = {{"Grounded", "", 1, 1.0f}, {"Airborne", "", 1, 0.0f}, {"Crouching", "", 1, 0.5f}};
    // The threshold stays 0 because the transitions below use only If and IfNot, which test a
    // switch and not a number.
    const auto cond = [](const char* p, ConditionMode m) { return AnimatorCondition{p, m, 0}; };
    // After the conditions come hasExitTime, exitTime and duration. Leaving the ground and landing
    // switch at once, while crouching fades over 0.1 seconds. Nothing leads from Airborne to
    // Crouching, so a character that lands with Crouch set passes through Grounded first.
    base.transitions = {
        {"Grounded", "Airborne", {cond("OnGround", ConditionMode::IfNot)}, false, 1, 0},
        {"Crouching", "Airborne", {cond("OnGround", ConditionMode::IfNot)}, false, 1, 0},
        {"Grounded", "Crouching", {cond("Crouch", ConditionMode::If)}, false, 1, 0.1f},
        {"Crouching", "Grounded", {cond("Crouch", ConditionMode::IfNot)}, false, 1, 0.1f},
        {"Airborne", "Grounded", {cond("OnGround", ConditionMode::If)}, false, 1, 0},
    };
    c.layers.push_back(std::move(base));
    return c;
}

const std::vector<std::string>& AnimatorController::builtInNames() {
    // Made on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<std::string> names{"Locomotion"};
    return names;
}

bool AnimatorController::builtIn(std::string_view name, AnimatorController& out) {
    // Tied to the position in builtInNames: a further name needs its own branch here, or it would
    // be listed but not found. For an unknown name, out is left untouched.
    if (name == builtInNames()[0]) {
        out = locomotion();
        return true;
    }
    return false;
}

} // namespace citydrive
