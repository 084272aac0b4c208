#pragma once
// How a field of a given C++ type is read from a scene file and copied when an object is
// instantiated. Extend by specialising FieldCodec<T>.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldContext.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace citydrive {

template <class T, class = void>
struct FieldCodec;

// A struct with `static void describe(StructBuilder<S>&)` is read from a JSON object.
template <class S>
class StructBuilder;

template <class T, class = void>
struct HasStructDescribe : std::false_type {};
template <class T>
struct HasStructDescribe<T, std::void_t<decltype(T::describe(std::declval<StructBuilder<T>&>()))>> : std::true_type {};

namespace codec {
std::string kindOf(const Json& j);
[[noreturn]] void wrongType(const Json& j, std::string_view expected, LoadContext& ctx);
float readFloat(const Json& j, LoadContext& ctx);
void readFloats(float* out, int n, const Json& j, LoadContext& ctx, bool allowScalar = false);
Color readColor(const Json& j, LoadContext& ctx);
// "/Path/To#Type" → object part and component part (empty when absent).
void splitReference(std::string_view ref, std::string& objectPath, std::string& typeName);
GameObject* resolveObject(const Json& j, LoadContext& ctx);
Component* resolveComponent(const Json& j, LoadContext& ctx, const std::type_info& wanted, std::string_view wantedName,
                            bool (*matches)(Component*));
} // namespace codec

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext& ctx) {
        if (!j.is_boolean()) codec::wrongType(j, "true or false", ctx);
        v = j.get<bool>();
    }
    static void copy(bool& d, const bool& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<int> {
    static void read(int& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) codec::wrongType(j, "a whole number", ctx);
        const auto x = j.get<long long>();
        if (x < INT32_MIN || x > INT32_MAX) ctx.fail("the number is out of range for a 32-bit integer");
        v = static_cast<int>(x);
    }
    static void copy(int& d, const int& s, const CloneContext&) { d = s; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const Json& j, LoadContext& ctx) {
        if (!j.is_number_integer()) codec::wrongType(j, "a whole number (enumeration value)", ctx);
        v = static_cast<E>(j.get<int>());
    }
    static void copy(E& d, const E& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<float> {
    static void read(float& v, const Json& j, LoadContext& ctx) { v = codec::readFloat(j, ctx); }
    static void copy(float& d, const float& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext& ctx) {
        if (!j.is_string()) codec::wrongType(j, "a string", ctx);
        v = j.get<std::string>();
    }
    static void copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
};

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 2, j, ctx); }
    static void copy(Vec2& d, const Vec2& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 3, j, ctx); }
    static void copy(Vec3& d, const Vec3& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 4, j, ctx); }
    static void copy(Vec4& d, const Vec4& s, const CloneContext&) { d = s; }
};
// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<Quat> {
    static void read(Quat& v, const Json& j, LoadContext& ctx) {
        Vec3 e;
        codec::readFloats(&e.x, 3, j, ctx);
        v = math::fromEuler(e);
    }
    static void copy(Quat& d, const Quat& s, const CloneContext&) { d = s; }
};
template <>
struct FieldCodec<Color> {
    static void read(Color& v, const Json& j, LoadContext& ctx) { v = codec::readColor(j, ctx); }
    static void copy(Color& d, const Color& s, const CloneContext&) { d = s; }
};

// Object references: "/Canvas/Phone" (from the scene root) or a path relative to the object.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) codec::wrongType(j, "an object path", ctx);
        LoadContext where = ctx;
        ctx.deferred->push_back([&v, j, where]() mutable { v = codec::resolveObject(j, where); });
    }
    static void copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static void read(Ref<Transform>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) codec::wrongType(j, "an object path", ctx);
        LoadContext where = ctx;
        ctx.deferred->push_back([&v, j, where]() mutable { v = &codec::resolveObject(j, where)->transform(); });
    }
    static void copy(Ref<Transform>& d, const Ref<Transform>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
};

// Component references: "/Home#LevelManager", or "/Home" for the first component of the
// field's type on that object.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) codec::wrongType(j, "a component reference", ctx);
        LoadContext where = ctx;
        ctx.deferred->push_back([&v, j, where]() mutable {
            v = static_cast<C*>(codec::resolveComponent(j, where, typeid(C), "", [](Component* c) {
                return dynamic_cast<C*>(c) != nullptr;
            }));
        });
    }
    static void copy(Ref<C>& d, const Ref<C>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
};

// Shared resources loaded by name (clips, sprites, meshes): the type offers `load(name)`
// returning a shared pointer, or nullptr when there is no such resource.
template <class A>
struct FieldCodec<std::shared_ptr<const A>, std::void_t<decltype(A::load(std::string_view{}))>> {
    static void read(std::shared_ptr<const A>& v, const Json& j, LoadContext& ctx) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) codec::wrongType(j, "a resource name", ctx);
        v = A::load(j.get<std::string>());
        if (!v) ctx.fail("no resource named \"" + j.get<std::string>() + "\"");
    }
    static void copy(std::shared_ptr<const A>& d, const std::shared_ptr<const A>& s, const CloneContext&) { d = s; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        if (!j.is_array()) codec::wrongType(j, "a list", ctx);
        v.clear();
        v.resize(j.size());
        const std::string base = ctx.field;
        for (std::size_t i = 0; i < j.size(); ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<T>::read(v[i], j[i], ctx);
        }
        ctx.field = base;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(d[i], s[i], ctx);
    }
};

template <class S>
class StructBuilder {
public:
    struct Field {
        std::string name;
        std::function<void(S&, const Json&, LoadContext&)> read;
        std::function<void(S&, const S&, const CloneContext&)> copy;
    };
    template <class M>
    StructBuilder& field(std::string name, M S::*member) {
        fields.push_back(Field{std::move(name),
                               [member](S& s, const Json& j, LoadContext& ctx) { FieldCodec<M>::read(s.*member, j, ctx); },
                               [member](S& d, const S& s, const CloneContext& ctx) {
                                   FieldCodec<M>::copy(d.*member, s.*member, ctx);
                               }});
        return *this;
    }
    std::vector<Field> fields;
};

template <class S>
struct FieldCodec<S, std::enable_if_t<HasStructDescribe<S>::value>> {
    static const StructBuilder<S>& layout() {
        static const StructBuilder<S> b = [] {
            StructBuilder<S> x;
            S::describe(x);
            return x;
        }();
        return b;
    }
    static void read(S& v, const Json& j, LoadContext& ctx) {
        if (!j.is_object()) codec::wrongType(j, "an object of fields", ctx);
        const std::string base = ctx.field;
        for (auto it = j.begin(); it != j.end(); ++it) {
            ctx.field = base + "." + it.key();
            const typename StructBuilder<S>::Field* f = nullptr;
            for (const auto& x : layout().fields)
                if (x.name == it.key()) f = &x;
            if (!f) ctx.fail("unknown field");
            f->read(v, it.value(), ctx);
        }
        ctx.field = base;
    }
    static void copy(S& d, const S& s, const CloneContext& ctx) {
        for (const auto& f : layout().fields) f.copy(d, s, ctx);
    }
};

} // namespace citydrive
