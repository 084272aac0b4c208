/*
 * Runs a layered animation state machine for one object: parameters go in, and poses, clip events
 * and root motion come out. Compiling turns the controller into run data, with one value per
 * parameter and one run record per layer; most entry points compile on demand. A step then takes
 * each layer through advance, transition choice and pose, and only afterwards fires the collected
 * events and computes and delivers root motion. States are kept as indices and resolved to
 * pointers at each use, because the controller and the list of ad hoc clips can change between
 * uses.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Guard.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/TypeBuilder.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/render/LiveList.h"

namespace citydrive {

namespace {
// Shared empty name, so that currentStateName can return a reference even when a layer plays
// nothing.
const std::string kNoState;

// Critically damped approach (as used for smoothed input values): stable for any step.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps the division below finite when the smoothing time is zero or tiny.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x), staying between 0 and 1 however long the step is. With smoothTime 0.1
    // and dt 0.02, omega is 20, x is 0.4 and decay about 0.67; from 0 at rest towards 1 the result
    // is then about 0.06, with a velocity of about 5.4 carried to the next call.
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        // Reached from below when out passes the target, and from above when out is at or under
        // it. The velocity is cleared too, or the next call would carry on past the target.
        out = target;
        velocity = 0;
    }
    return out;
}
} // namespace

Animator::Animator() = default;
// Leaves the live list here as well as in onDisable, since AnimationSystem walks raw pointers from
// it.
Animator::~Animator() { LiveList<Animator>::remove(this); }

const std::vector<Animator*>& Animator::all() { return LiveList<Animator>::items(); }

void Animator::awake() {
    if (!compiled_) compile();
}

// Layers are restarted before the animator joins the live list, so its first step already starts
// from the default states.
void Animator::onEnable() {
    if (!compiled_) compile();
    if (!keepStateOnDisable) restartLayers();
    LiveList<Animator>::add(this);
    AnimationSystem::ensureRunning();
}

void Animator::onDisable() { LiveList<Animator>::remove(this); }

// The order matters: compile sizes layers_ and fills the name lookup from the new controller, and
// restartLayers walks the result.
void Animator::setController(AnimatorController c) {
    controller = std::move(c);
    compile();
    restartLayers();
}

// Keyed by the clip's address, which is why compile drops the whole map when the controller
// changes. The first request for a clip creates an empty list for it.
std::vector<Ref<Transform>>& Animator::targetsOf(const AnimationClip& clip) { return clipTargets_[&clip]; }

// Rebuilds everything derived from the controller. A problem found by validate is logged, and
// compilation goes on with what is there; later lookups handle names that lead nowhere by
// returning -1 or an empty StateRef.
void Animator::compile() {
    compiled_ = true;
    clipTargets_.clear();
    if (const std::string problem = controller.validate(); !problem.empty())
        Log::error("Animator on " + gameObject().path() + ": " + problem);
    values_.assign(controller.parameters.size(), Value{});
    parameterIndex_.clear();
    for (std::size_t i = 0; i < controller.parameters.size(); ++i) {
        const auto& p = controller.parameters[i];
        values_[i].f = p.defaultFloat;
        values_[i].i = p.defaultInt;
        values_[i].b = p.defaultBool;
        // emplace keeps the first entry, so of two parameters with the same name only the earlier
        // can be reached.
        parameterIndex_.emplace(p.name, static_cast<int>(i));
    }
    // Indices from kAdHoc upwards point into this list, so it may only be emptied together with
    // the layer runs, which are reset on the next line.
    adHoc_.clear();
    // At least one layer exists even for a controller without any, so that play can still run a
    // clip by name. The new runs have state -1, meaning they play nothing until restartLayers or
    // play gives them a state.
    layers_.assign(std::max<std::size_t>(1, controller.layers.size()), LayerRun{});
}

// Puts each layer in its named default state, or in its first state when no default is named; an
// unknown name or an empty layer gives -1. Running fades are dropped, and parameters, including
// triggers already set, are left alone.
void Animator::restartLayers() {
    for (std::size_t l = 0; l < layers_.size(); ++l) {
        LayerRun& run = layers_[l];
        run = LayerRun{};
        if (l < controller.layers.size()) {
            const AnimatorLayer& def = controller.layers[l];
            run.current.state = def.defaultState.empty() ? (def.states.empty() ? -1 : 0)
                                                         : findStateIndex(static_cast<int>(l), def.defaultState);
        }
    }
    // Otherwise the getters would go on reporting the motion of the last step before the restart.
    deltaPosition_ = Vec3(0);
    deltaRotation_ = math::identity();
    velocity_ = Vec3(0);
    angularSpeed_ = 0;
}

// The key joins name and problem, so one name can be reported once as missing and once as being of
// another type. The list survives compile, so a new controller does not bring the same warnings
// back.
void Animator::warnOnce(std::string_view name, const char* problem) const {
    const std::string key = std::string(name) + "|" + problem;
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return;
    warned_.push_back(key);
    Log::warning("Animator on " + gameObject().path() + ": parameter \"" + std::string(name) + "\" " + problem);
}

// Common gate of the public setters and getters: returns the index into values_, or -1 after a
// warning. Compiling on demand lets game code set parameters before awake has run.
int Animator::parameterIndex(std::string_view name, AnimatorParameterType type, bool forWrite) const {
    if (!compiled_) const_cast<Animator*>(this)->compile();
    const auto it = parameterIndex_.find(std::string(name));
    if (it == parameterIndex_.end()) {
        warnOnce(name, "does not exist");
        return -1;
    }
    const AnimatorParameterType actual = controller.parameters[static_cast<std::size_t>(it->second)].type;
    // A trigger may be read as a bool but not written as one: getBool on a trigger returns whether
    // it is set, while setBool on it warns and changes nothing.
    const bool boolLike = type == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger && !forWrite;
    if (actual != type && !boolLike) {
        warnOnce(name, "is of another type");
        return -1;
    }
    return it->second;
}

void Animator::setFloat(std::string_view name, float value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Float, true); i >= 0) {
        values_[static_cast<std::size_t>(i)].f = value;
        // A later damped call then starts from rest instead of using speed left over from earlier
        // damping.
        values_[static_cast<std::size_t>(i)].dampVelocity = 0;
    }
}

// Each call moves the value on by deltaTime and keeps the velocity with the parameter for the next
// call. Without a positive dampTime, or with a negative deltaTime, the value is set directly.
void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Float, true); i >= 0) {
        Value& v = values_[static_cast<std::size_t>(i)];
        v.f = dampTime > 0 && deltaTime >= 0 ? smoothDamp(v.f, value, v.dampVelocity, dampTime, deltaTime) : value;
    }
}

void Animator::setInteger(std::string_view name, int value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Int, true); i >= 0) values_[static_cast<std::size_t>(i)].i = value;
}

void Animator::setBool(std::string_view name, bool value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Bool, true); i >= 0) values_[static_cast<std::size_t>(i)].b = value;
}

// The trigger stays set across steps until a transition that names it is taken, resetTrigger
// clears it or the controller is compiled again.
void Animator::setTrigger(std::string_view name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger, true); i >= 0) values_[static_cast<std::size_t>(i)].b = true;
}

void Animator::resetTrigger(std::string_view name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger, true); i >= 0) values_[static_cast<std::size_t>(i)].b = false;
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Float, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].f : 0.0f;
}

int Animator::getInteger(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Int, false);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].i : 0;
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Bool, false);
    return i >= 0 && values_[static_cast<std::size_t>(i)].b;
}

// Unlike getFloat it neither warns nor checks the type, because root motion reads its parameters
// on controllers that need not declare them.
float Animator::floatOrZero(const std::string& name) const {
    const auto it = parameterIndex_.find(name);
    return it == parameterIndex_.end() ? 0.0f : values_[static_cast<std::size_t>(it->second)].f;
}

bool Animator::hasParameter(std::string_view name) const {
    if (!compiled_) const_cast<Animator*>(this)->compile();
    return parameterIndex_.count(std::string(name)) > 0;
}

// States of the controller win over ad hoc clips of the same name, and ad hoc clips belong to
// layer 0 only. The two share one number range: the second ad hoc clip has index 1048577, which is
// kAdHoc + 1. The layer must not be negative.
int Animator::findStateIndex(int layer, std::string_view name) const {
    if (layer < static_cast<int>(controller.layers.size())) {
        const auto& states = controller.layers[static_cast<std::size_t>(layer)].states;
        for (std::size_t i = 0; i < states.size(); ++i)
            if (states[i].name == name) return static_cast<int>(i);
    }
    if (layer == 0)
        for (std::size_t i = 0; i < adHoc_.size(); ++i)
            if (adHoc_[i].name == name) return kAdHoc + static_cast<int>(i);
    return -1;
}

// Turns an index back into pointers, giving an empty StateRef for -1 or an index out of range. The
// state can be set while the clip is null. Don't keep the result: a push to adHoc_ or a new
// controller can invalidate it.
Animator::StateRef Animator::stateRef(int layer, int state) const {
    StateRef r;
    if (state < 0) return r;
    if (state >= kAdHoc) {
        const auto i = static_cast<std::size_t>(state - kAdHoc);
        if (i < adHoc_.size()) r.state = &adHoc_[i];
    } else if (layer < static_cast<int>(controller.layers.size())) {
        const auto& states = controller.layers[static_cast<std::size_t>(layer)].states;
        if (static_cast<std::size_t>(state) < states.size()) r.state = &states[static_cast<std::size_t>(state)];
    }
    if (r.state && !r.state->clip.empty()) r.clip = controller.findClip(r.state->clip);
    return r;
}

// The result is always above zero, so callers can divide by it.
float Animator::stateLength(const StateRef& s) const {
    // A state without a clip (or with an empty one) counts one second per pass.
    const float d = s.clip ? s.clip->duration() : 0.0f;
    return d > 0 ? d : 1.0f;
}

// Cuts straight to the state, dropping any fade in progress on that layer; other layers and the
// parameters are untouched.
bool Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    if (!compiled_) compile();
    int target = -1, state = -1;
    for (int l = 0; l < layerCount() && target < 0; ++l) {
        if (layer >= 0 && l != layer) continue;
        if (const int s = findStateIndex(l, stateName); s >= 0) {
            target = l;
            state = s;
        }
    }
    // Wraps the clip in a state of its own, for layer 0 or an unspecified layer only. Playing the
    // same clip again finds this entry through findStateIndex, so the list grows once per clip
    // name.
    if (target < 0 && (layer <= 0) && controller.findClip(stateName)) {
        AnimatorState s;
        s.name = std::string(stateName);
        s.clip = s.name;
        adHoc_.push_back(std::move(s));
        target = 0;
        state = kAdHoc + static_cast<int>(adHoc_.size()) - 1;
    }
    if (target < 0) {
        Log::warning("Animator on " + gameObject().path() + ": no state or clip named \"" + std::string(stateName) + "\"");
        return false;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(target)];
    run = LayerRun{};
    run.current.state = state;
    // normalizedTime counts passes: 0.5 in a state of 2 seconds starts at 1 second. Negative
    // values start at 0.
    run.current.time = std::max(0.0f, normalizedTime) * stateLength(stateRef(target, state));
    // Makes the next advance include events placed exactly at the start time.
    run.current.fresh = true;
    return true;
}

AnimatorStateInfo Animator::infoOf(int layer, const Playing& p) const {
    AnimatorStateInfo info;
    const StateRef s = stateRef(layer, p.state);
    if (!s.state) return info;
    info.name = s.state->name;
    info.length = stateLength(s);
    // Not wrapped for loops: 3 seconds into a 2 second state gives 1.5.
    info.normalizedTime = static_cast<float>(p.time / info.length);
    info.loop = s.clip && s.clip->loop;
    return info;
}

AnimatorStateInfo Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount()) return {};
    return infoOf(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::nextState(int layer) const {
    if (!isInTransition(layer)) return {};
    return infoOf(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next.state >= 0;
}

// During a fade this is still the state being left. The reference points into the controller or
// adHoc_, so copy the name if either may change.
const std::string& Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return kNoState;
    const StateRef s = stateRef(layer, layers_[static_cast<std::size_t>(layer)].current.state);
    return s.state ? s.state->name : kNoState;
}

// All conditions must hold, so a transition without conditions passes. A condition on an
// undeclared parameter fails silently and thereby blocks its transition.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const auto& c : t.conditions) {
        const auto it = parameterIndex_.find(c.parameter);
        if (it == parameterIndex_.end()) return false;
        const Value& v = values_[static_cast<std::size_t>(it->second)];
        const bool isInt = controller.parameters[static_cast<std::size_t>(it->second)].type == AnimatorParameterType::Int;
        const float n = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
        case ConditionMode::If: ok = v.b; break;
        case ConditionMode::IfNot: ok = !v.b; break;
        case ConditionMode::Greater: ok = n > c.threshold; break;
        case ConditionMode::Less: ok = n < c.threshold; break;
        // Compares integers, with the threshold rounded to the nearest one: 2.6 matches 3.
        case ConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
        case ConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

// Without looping, or with an exit time of 1 or more, the test stays true once the time is passed,
// so conditions met later can still take the transition. In a loop with a smaller fraction it is
// true only in the step that crosses it. The small tolerance absorbs rounding at the boundary.
bool Animator::exitTimeReached(const AnimatorTransition& t, const StateRef& s, double before, double after) const {
    if (!t.hasExitTime) return true;
    const double len = stateLength(s);
    const double n0 = before / len, n1 = after / len;
    const bool loop = s.clip && s.clip->loop;
    if (!loop || t.exitTime >= 1) return n1 + 1e-6 >= t.exitTime;
    // Looping: every pass through the fraction counts.
    const double k = std::floor(n1 - t.exitTime + 1e-6);
    // The latest crossing at or before the new time. With length 2 and exit time 0.75, a step from
    // 3.4 to 3.6 seconds spans 1.7 to 1.8 passes; k is 1 and the crossing 1.75 lies inside. The
    // following step, from 1.8, finds 1.75 behind it and fails.
    const double crossing = k + t.exitTime;
    return crossing > n0 - 1e-6 && crossing <= n1 + 1e-6;
}

// Clears only the triggers this transition names. Layers share the parameters and choose in order,
// so a trigger used by layer 0 is already gone when layer 1 looks in the same step.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const auto it = parameterIndex_.find(c.parameter);
        if (it != parameterIndex_.end() &&
            controller.parameters[static_cast<std::size_t>(it->second)].type == AnimatorParameterType::Trigger)
            values_[static_cast<std::size_t>(it->second)].b = false;
    }
}

// Moves one state on and queues the time span it covered. A dt of 0 is useful too: for a fresh
// state it queues the events at its very start. Negative state speeds count as 0, so time never
// runs backwards.
void Animator::advance(int layer, Playing& p, double dt) {
    const StateRef s = stateRef(layer, p.state);
    if (!s.state) return;
    p.prevTime = p.time;
    p.time += dt * std::max(0.0f, s.state->speed);
    // Fired once every layer has posed this step (see step()): an event sees the whole pose.
    if (s.clip) pendingEvents_.push_back(PendingEvents{layer, p.state, p.prevTime, p.time, p.fresh});
    p.fresh = false;
}

void Animator::firePendingEvents() {
    // Taken first: an event may step or replace this animator's controller.
    std::vector<PendingEvents> due;
    due.swap(pendingEvents_);
    // Each state is looked up again, since an earlier event in this loop may have changed the
    // controller; an entry that no longer leads to a clip is passed over.
    for (const PendingEvents& e : due)
        if (const StateRef s = stateRef(e.layer, e.state); s.clip)
            s.clip->fireEvents(gameObject(), e.from, e.to, e.includeStart);
}

void Animator::chooseTransition(int layer) {
    if (layer >= static_cast<int>(controller.layers.size())) return;
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    // A running fade is not interrupted by another transition; only play or a restart ends it
    // early.
    if (run.next.state >= 0) return;
    const AnimatorLayer& def = controller.layers[static_cast<std::size_t>(layer)];
    const StateRef cur = stateRef(layer, run.current.state);
    const std::string& curName = cur.state ? cur.state->name : kNoState;
    // List order is priority: the first transition that passes every test is taken, and at most
    // one per call.
    for (const auto& t : def.transitions) {
        const bool any = t.from == AnimatorController::kAnyState;
        if (!any && t.from != curName) continue;
        if (any && t.to == curName) continue; // "Any State" never restarts the state it is in
        if (!conditionsHold(t)) continue;
        // Exit time is measured over the last step: the state's time before and after it.
        if (t.hasExitTime && (any || !exitTimeReached(t, cur, run.current.prevTime, run.current.time))) continue;
        const int to = findStateIndex(layer, t.to);
        if (to < 0) continue;
        // Done only once the target state is known to exist, so a transition that leads nowhere
        // doesn't use up its triggers.
        consumeTriggers(t);
        Playing next;
        next.state = to;
        if (t.duration > 0) {
            // The old state stays current and goes on advancing during the fade. The new one is
            // posed with weight 0 in this step and first advances in the next, when its start
            // events are queued.
            run.next = next;
            run.fadeElapsed = 0;
            run.fadeDuration = t.duration;
        } else {
            run.current = next;
        }
        return;
    }
}

// Applies the current state at the layer's weight, then the incoming one on top with that weight
// times the fade progress. At 0.05 of a 0.2 second fade and a layer weight of 0.8, the incoming
// clip gets 0.25 * 0.8 = 0.2.
void Animator::pose(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const float layerWeight = layer < static_cast<int>(controller.layers.size())
                                  ? std::clamp(controller.layers[static_cast<std::size_t>(layer)].weight, 0.0f, 1.0f)
                                  : 1.0f;
    Transform& root = transform();
    const StateRef cur = stateRef(layer, run.current.state);
    if (cur.clip) cur.clip->apply(root, run.current.time, layerWeight, targetsOf(*cur.clip));
    if (run.next.state >= 0) {
        const StateRef nxt = stateRef(layer, run.next.state);
        const float w = run.fadeDuration > 0 ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
        if (nxt.clip) nxt.clip->apply(root, run.next.time, layerWeight * w, targetsOf(*nxt.clip));
    }
}

// Motion comes from the parameters and the states of layer 0, not from clip tracks. dt is the step
// time before `speed` is applied, because `speed` already enters through k; passing the scaled
// time would count it twice.
void Animator::computeRootMotion(float dt) {
    deltaPosition_ = Vec3(0);
    deltaRotation_ = math::identity();
    velocity_ = Vec3(0);
    angularSpeed_ = 0;
    if (layers_.empty() || dt <= 0) return;
    const LayerRun& run = layers_[0];
    const StateRef cur = stateRef(0, run.current.state);
    float scale = cur.state ? cur.state->rootMotion : 0.0f;
    if (run.next.state >= 0) {
        const StateRef nxt = stateRef(0, run.next.state);
        const float w = run.fadeDuration > 0 ? std::clamp(run.fadeElapsed / run.fadeDuration, 0.0f, 1.0f) : 1.0f;
        // Blends the two states' factors by fade progress, so movement changes over together with
        // the pose.
        scale = math::lerp(scale, nxt.state ? nxt.state->rootMotion : 0.0f, w);
    }
    if (scale <= 0) return;
    const float forward = floatOrZero("Forward");
    const float turn = floatOrZero("Turn");
    const float k = scale * std::max(0.0f, speed);
    Vec3 flatForward = transform().forward();
    flatForward.y = 0;
    // When the object points straight up or down no horizontal direction is left, and normalizing
    // would divide by zero; world Z stands in.
    flatForward = glm::length(flatForward) > 1e-6f ? glm::normalize(flatForward) : Vec3(0, 0, 1);
    velocity_ = flatForward * controller.rootSpeed(forward) * k;
    angularSpeed_ = std::clamp(turn, -1.0f, 1.0f) * controller.turnSpeed * k;
    deltaPosition_ = velocity_ * dt;
    deltaRotation_ = math::angleAxis(angularSpeed_ * dt, Vec3(0, 1, 0));
}

// The first active receiver in component order gets the motion, even when it is zero and whatever
// applyRootMotion says. Returning right after the call also avoids walking on through a component
// list the receiver may have changed.
void Animator::deliverRootMotion() {
    for (const auto& c : gameObject().components()) {
        if (c.get() == this || !c->isActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<AnimatorMoveReceiver*>(c.get())) {
            guarded(c.get(), "onAnimatorMove", [&] { receiver->onAnimatorMove(*this); });
            return;
        }
    }
    if (!applyRootMotion) return;
    Transform& t = transform();
    // The delta rotation multiplies from the left, so it turns the object about the world's
    // vertical even when the object is tilted.
    t.setPositionAndRotation(t.position() + deltaPosition_, deltaRotation_ * t.rotation());
}

float Animator::frameDeltaTime() const {
    return updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
}

void Animator::step(float dt) {
    if (!compiled_) compile();
    // With a dt of 0 states don't advance, but transitions, pose and root motion delivery still
    // run.
    if (dt < 0) dt = 0;
    const double scaled = static_cast<double>(dt) * std::max(0.0f, speed);
    for (int l = 0; l < layerCount(); ++l) {
        LayerRun& run = layers_[static_cast<std::size_t>(l)];
        advance(l, run.current, scaled);
        if (run.next.state >= 0) {
            advance(l, run.next, scaled);
            run.fadeElapsed += static_cast<float>(scaled);
            if (run.fadeElapsed >= run.fadeDuration) {
                // The incoming state takes its elapsed time along, so it continues rather than
                // starting over.
                run.current = run.next;
                run.next = Playing{};
                run.fadeElapsed = run.fadeDuration = 0;
            }
        }
        // Read after a finished fade has been promoted, so that only a state entered by
        // chooseTransition without a fade gets the extra advance below.
        const int before = run.current.state;
        chooseTransition(l);
        // A state entered at once plays its first frame (and its events at time 0) now.
        if (run.current.state != before) advance(l, run.current, 0);
        pose(l);
    }
    // Runs after the layer loop because an event may call setController, which rebuilds layers_.
    // It comes before root motion, so a parameter or state changed by an event already counts in
    // this step's movement.
    firePendingEvents();
    computeRootMotion(dt);
    deliverRootMotion();
}

// The op names are the strings by which scene bindings and animation events reach the capitalized
// wrappers, so they must match what that data uses.
void Animator::describe(TypeBuilder<Animator>& t) {
    t.field("controller", &Animator::controller)
        .field("applyRootMotion", &Animator::applyRootMotion)
        .field("speed", &Animator::speed)
        .field("updateMode", &Animator::updateMode)
        .field("keepStateOnDisable", &Animator::keepStateOnDisable)
        .op("Play", &Animator::Play)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger);
}

} // namespace citydrive
