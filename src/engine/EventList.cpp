/*
 * Runs a list of bound actions and plain listeners, and reads, writes and copies the bindings. A
 * binding calls an operation on a component or, when its op is null, sets whether an object is
 * active. Reading has two stages: the JSON's shape is checked at once, while targets and
 * operations are looked up in callbacks queued on the load context. Listeners take no part in
 * reading, writing or copying.
 */
#include "engine/EventList.h"

#include "engine/Guard.h"
#include "engine/Json.h"
#include "engine/Log.h"

namespace citydrive {

void EventList::invoke() const {
    // Copy: an action may change this list (or destroy its owner).
    const auto bindings = bindings_;
    const auto listeners = listeners_;
    // Bindings run in list order, then the listeners. Each target is looked up just before its
    // turn, since an earlier action may have destroyed it; a missing one is logged and the rest
    // still run.
    for (const auto& b : bindings) {
        if (!b.op) {
            if (GameObject* g = b.object.get()) g->setActive(b.arg.b);
            else Log::warning("Event target is gone: " + b.description);
            continue;
        }
        Component* c = b.component.get();
        if (!c) {
            Log::warning("Event target is gone: " + b.description);
            continue;
        }
        guarded(c, b.op->name, [&] { b.op->call(*c, b.arg); });
    }
    for (const auto& l : listeners) guarded(nullptr, "an event listener", l);
}

namespace {
// An operation without an argument accepts a missing key or null, and null is what write() puts
// there, so written output reads back. The other kinds need the key, and the code below relies on
// ctx.fail() not returning when it is absent.
OpArg readArg(ArgKind kind, const Json* j, LoadContext& ctx) {
    OpArg a;
    a.kind = kind;
    if (kind == ArgKind::None) {
        if (j && !j->is_null()) ctx.fail("the operation takes no argument");
        return a;
    }
    if (!j) ctx.fail("the operation needs an argument (\"arg\")");
    switch (kind) {
    case ArgKind::Int: FieldCodec<int>::read(a.i, *j, ctx); break;
    case ArgKind::Float: FieldCodec<float>::read(a.f, *j, ctx); break;
    case ArgKind::Bool: FieldCodec<bool>::read(a.b, *j, ctx); break;
    case ArgKind::String: FieldCodec<std::string>::read(a.s, *j, ctx); break;
    // Only the JSON type is checked and the path kept as text; the callback in read() fills in the
    // object.
    case ArgKind::Object: {
        if (!j->is_string()) codec::wrongType(*j, "an object path", ctx);
        LoadContext where = ctx;
        // Resolved with the other references; the binding is copied into place afterwards.
        a.s = j->get<std::string>();
        (void)where;
        break;
    }
    case ArgKind::None: break;
    }
    return a;
}
} // namespace

void FieldCodec<EventList>::read(EventList& v, const Json& j, LoadContext& ctx) {
    if (!j.is_array()) codec::wrongType(j, "a list of actions", ctx);
    v.bindings().clear();
    // Sized once, before addresses of elements are taken. The queued callbacks keep those
    // addresses, so the bindings must not be resized or destroyed until they have run.
    v.bindings().resize(j.size());
    const std::string base = ctx.field;
    for (std::size_t i = 0; i < j.size(); ++i) {
        // The context names the entry being read, so the second one in "onClick" is "onClick[1]".
        // The original name is put back after the loop.
        ctx.field = base + "[" + std::to_string(i) + "]";
        const Json& e = j[i];
        if (!e.is_object()) codec::wrongType(e, "an action {\"target\", \"op\", \"arg\"}", ctx);
        for (auto it = e.begin(); it != e.end(); ++it)
            if (it.key() != "target" && it.key() != "op" && it.key() != "arg") ctx.fail("unknown key \"" + it.key() + "\"");
        if (!e.contains("target") || !e["target"].is_string()) ctx.fail("an action needs a \"target\" path");
        if (!e.contains("op") || !e["op"].is_string()) ctx.fail("an action needs an \"op\" name");
        const Json target = e["target"];
        const std::string opName = e["op"].get<std::string>();
        const Json* argJson = e.contains("arg") ? &e["arg"] : nullptr;
        std::string path, type;
        codec::splitReference(target.get<std::string>(), path, type);
        EventBinding* b = &v.bindings()[i];
        b->description = target.get<std::string>() + "." + opName;
        // Without "#Type" the action is on the object itself and its argument is known to be a
        // bool, so it can be read now. For a component, the argument's kind is known only once the
        // operation is found.
        if (type.empty()) {
            if (opName != "SetActive") ctx.fail("an action on an object can only be \"SetActive\"; name a component with #Type");
            b->arg = readArg(ArgKind::Bool, argJson, ctx);
        }
        // The callback needs its own copies, because ctx moves on to the next entry before it
        // runs. hasArg keeps a missing argument apart from an explicit null, which look the same
        // in argCopy.
        LoadContext where = ctx;
        const Json argCopy = argJson ? *argJson : Json();
        const bool hasArg = argJson != nullptr;
        ctx.deferred->push_back([b, target, opName, type, where, argCopy, hasArg]() mutable {
            GameObject* g = codec::resolveObject(target, where);
            if (type.empty()) {
                // op stays unset here, which is how invoke() and write() recognise "SetActive".
                b->object = g;
                return;
            }
            Component* c = g->getComponent(type);
            if (!c) where.fail("no component " + type + " at \"" + g->path() + "\"");
            const OpInfo* op = c->typeInfo()->op(opName);
            if (!op) where.fail(type + " has no operation \"" + opName + "\"");
            b->component = c;
            b->op = op;
            // This replaces the whole argument, so the object reference has to be filled in after
            // it.
            b->arg = readArg(op->arg, hasArg ? &argCopy : nullptr, where);
            if (op->arg == ArgKind::Object) {
                GameObject* o = codec::resolveObject(argCopy, where);
                b->arg.object = o;
            }
        });
    }
    ctx.field = base;
}

// Each action as a file writes it: the target (object path, with "#Type" for an operation of
// a component), the operation and its argument.
void FieldCodec<EventList>::write(const EventList& v, JsonWriter& out) {
    out.beginList();
    for (const auto& b : v.bindings()) {
        out.beginObject();
        out.key("target");
        if (b.op) codec::writeComponent(b.component.get(), out);
        else codec::writeObject(b.object.get(), out);
        out.member("op", b.op ? std::string_view(b.op->name) : std::string_view("SetActive"));
        out.key("arg");
        // A binding without an op is written as "SetActive", hence the bool.
        switch (b.op ? b.op->arg : ArgKind::Bool) {
        case ArgKind::None: out.null(); break;
        case ArgKind::Int: out.value(b.arg.i); break;
        case ArgKind::Float: out.value(b.arg.f); break;
        case ArgKind::String: out.value(b.arg.s); break;
        case ArgKind::Bool: out.value(b.arg.b); break;
        case ArgKind::Object: codec::writeObject(b.arg.object.get(), out); break;
        }
        out.endObject();
    }
    out.endList();
}

void FieldCodec<EventList>::kind(JsonWriter& out) { codec::writeKind(out, "actions"); }

// Copies the bindings whole, then passes each reference through ctx so that it can point at the
// clone's counterpart. The op pointer is shared, as it belongs to the component's type and not to
// one instance.
void FieldCodec<EventList>::copy(EventList& d, const EventList& s, const CloneContext& ctx) {
    d.bindings() = s.bindings();
    for (auto& b : d.bindings()) {
        b.component = ctx.remap(b.component.get());
        b.object = ctx.remap(b.object.get());
        b.arg.object = ctx.remap(b.arg.object.get());
    }
}

} // namespace citydrive
