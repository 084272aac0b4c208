/*
 * Turns a class's `describe` into the field and operation lists of its TypeInfo. Calls on the
 * builder wrap member pointers in closures over Component&, so that loading, copying, writing and
 * binding by name need not know T. TypeRegistry::add drives it: it fills a fresh TypeInfo, lets
 * T::describe append to it through a builder, and passes the result to insert.
 */
#pragma once
// Builds a component type's description: included by the .cpp files that define a class's
// `describe` and register it (see TypeRegistry.h).
#include <type_traits>

#include "engine/FieldCodec.h"
#include "engine/TypeRegistry.h"

namespace citydrive {

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Takes over the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& base() {
        // B describes itself into a scratch TypeInfo, whose entries are then moved to the end of
        // this one: call base() first to have the inherited fields come first. The closures cast
        // to B, which holds for a T too.
        static_assert(std::is_base_of_v<B, T>);
        TypeInfo tmp;
        TypeBuilder<B> b(tmp);
        B::describe(b);
        for (auto& f : tmp.fields) info_.fields.push_back(std::move(f));
        for (auto& o : tmp.ops) info_.ops.push_back(std::move(o));
        return *this;
    }

    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        // The closures downcast without a check, so they may be called only on a component that is
        // a T.
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const CloneContext& ctx) {
            FieldCodec<M>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        f.write = [member](const Component& c, JsonWriter& out) {
            FieldCodec<M>::write(static_cast<const T&>(c).*member, out);
        };
        f.kind = &FieldCodec<M>::kind;
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // The method's parameter type picks the overload, and with it the ArgKind and the OpArg member
    // passed on: a method taking an int gets ArgKind::Int and a.i.
    TypeBuilder& op(std::string name, void (T::*method)()) {
        return addOp(std::move(name), ArgKind::None, [method](Component& c, const OpArg&) { (static_cast<T&>(c).*method)(); });
    }
    TypeBuilder& op(std::string name, void (T::*method)(int)) {
        return addOp(std::move(name), ArgKind::Int, [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(a.i); });
    }
    TypeBuilder& op(std::string name, void (T::*method)(float)) {
        return addOp(std::move(name), ArgKind::Float, [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(a.f); });
    }
    TypeBuilder& op(std::string name, void (T::*method)(bool)) {
        return addOp(std::move(name), ArgKind::Bool, [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(a.b); });
    }
    TypeBuilder& op(std::string name, void (T::*method)(const std::string&)) {
        return addOp(std::move(name), ArgKind::String, [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(a.s); });
    }
    TypeBuilder& op(std::string name, void (T::*method)(GameObject*)) {
        return addOp(std::move(name), ArgKind::Object,
                     [method](Component& c, const OpArg& a) { (static_cast<T&>(c).*method)(a.object.get()); });
    }

private:
    TypeBuilder& addOp(std::string name, ArgKind kind, std::function<void(Component&, const OpArg&)> call) {
        info_.ops.push_back(OpInfo{std::move(name), kind, std::move(call)});
        return *this;
    }
    TypeInfo& info_;
};

template <class T>
TypeInfo& TypeRegistry::add() {
    static_assert(std::is_same_v<typename T::ComponentClass, T>,
                  "a registered component names itself: CITYDRIVE_COMPONENT(ClassName) in its class");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::string(T::kTypeName);
    info->type = typeid(T);
    info->steps = Component::declaredSteps<T>();
    info->create = [] {
        // The steps are stored in the component because World::refreshLive sees it only as a
        // Component and picks its step lists from steps_.
        std::unique_ptr<Component> c = object_pool::make<T>(); // among the others of its class
        c->steps_ = Component::declaredSteps<T>();
        return c;
    };
    TypeBuilder<T> b(*info);
    T::describe(b);
    return insert(std::move(info));
}

} // namespace citydrive
