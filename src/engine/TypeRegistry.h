#pragma once
// Fields and operations by name. Every component class declares, in one static function
// `describe(TypeBuilder<Self>&)`, its fields and public operations under their documented
// names; scene files set fields and bind buttons and event lists to operations by these names.
//
//   static void describe(TypeBuilder<ManiMenuManager>& t) {
//       t.field("cars", &ManiMenuManager::cars).op("LevelChange", &ManiMenuManager::LevelChange);
//   }
//   TypeRegistry::add<ManiMenuManager>();
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Component.h"
#include "engine/FieldCodec.h"
#include "engine/FieldContext.h"
#include "engine/Object.h"

namespace citydrive {

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct OpArg {
    ArgKind kind = ArgKind::None;
    int i = 0;
    float f = 0;
    bool b = false;
    std::string s;
    Ref<GameObject> object;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

struct FieldInfo {
    std::string name;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    std::function<void(Component&, const Component&, const CloneContext&)> copy;
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;

    const FieldInfo* field(std::string_view n) const;
    const OpInfo* op(std::string_view n) const;
};

class TypeRegistry {
public:
    // Registers T under T::kTypeName (see CITYDRIVE_COMPONENT); registering it again returns
    // the first registration. Two classes giving themselves one name is a programming error
    // (std::logic_error).
    template <class T>
    static TypeInfo& add();
    static const TypeInfo* find(std::string_view name);
    static const TypeInfo* find(std::type_index type);
    static std::vector<const TypeInfo*> all();

    // Creates a registered component by type name (nullptr when unknown).
    static std::unique_ptr<Component> create(std::string_view name);
    // Sets the type of a component made in code (so that it can be copied and bound by name).
    static void attachType(Component& c);

private:
    static TypeInfo& insert(std::unique_ptr<TypeInfo> info);
};


template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // Takes over the fields and operations of a registered base class.
    template <class B>
    TypeBuilder& base() {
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
        FieldInfo f;
        f.name = std::move(name);
        f.read = [member](Component& c, const Json& j, LoadContext& ctx) {
            FieldCodec<M>::read(static_cast<T&>(c).*member, j, ctx);
        };
        f.copy = [member](Component& dst, const Component& src, const CloneContext& ctx) {
            FieldCodec<M>::copy(static_cast<T&>(dst).*member, static_cast<const T&>(src).*member, ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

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
    info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> b(*info);
    T::describe(b);
    return insert(std::move(info));
}

} // namespace citydrive
