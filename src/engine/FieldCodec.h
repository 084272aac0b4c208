#pragma once
// How a field of a given C++ type is read from a scene file, copied when an object is
// instantiated, and described in the type dump. Extend by specialising FieldCodec<T>:
//   static void read(T& v, const Json& j, LoadContext& ctx);   // file value -> field (errors via ctx)
//   static void copy(T& d, const T& s, const CloneContext& ctx); // instantiate
//   static void write(const T& v, JsonWriter& out);              // field -> file value
//   static void kind(JsonWriter& out);   // the members of the kind's description: "kind": "float",
//                                        // and for some kinds more ("item", "fields", "values", "type")
// Kinds: bool, int, enum, float, string, vec2, vec3, vec4, rotation (Euler degrees), color,
// object and transform (object paths), component ("type": the component type), resource
// ("of": what is loaded by name), template (a template's name, engine/TemplateRef.h), list ("item"), struct ("fields", each {name, kind..., default}),
// actions (event lists), and the custom kinds of the codecs elsewhere.
// The templates here look at file values only through the codec:: functions (FieldCodec.cpp),
// so that the sources that describe components compile without the JSON library.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/FieldContext.h"
#include "engine/GameObject.h"
#include "engine/JsonWriter.h"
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
// A whole number within 32 bits (`expected` names what was wanted in the error).
int readInt(const Json& j, LoadContext& ctx, std::string_view expected = "a whole number");
std::string readString(const Json& j, LoadContext& ctx, std::string_view expected = "a string");
// A name that may be null: false (and `name` untouched) for null.
bool readOptionalName(const Json& j, LoadContext& ctx, std::string_view expected, std::string& name);
// The length of a list (fails for anything else) and its items.
std::size_t listSize(const Json& j, LoadContext& ctx, std::string_view expected = "a list");
const Json& listItem(const Json& j, std::size_t i);
// Calls `each` for every member of a JSON object (fails for anything else).
void forEachMember(const Json& j, LoadContext& ctx, std::string_view expected,
                   const std::function<void(const std::string& key, const Json& value)>& each);
// "/Path/To#Type" → object part and component part (empty when absent).
void splitReference(std::string_view ref, std::string& objectPath, std::string& typeName);
GameObject* resolveObject(const Json& j, LoadContext& ctx);
// References are resolved once every object of the file exists: `assign` is called then
// (with nullptr at once for a null value). A component reference takes the component named
// after '#', or the first one on the object for which `matches` holds.
void deferObject(const Json& j, LoadContext& ctx, std::function<void(GameObject*)> assign);
void deferComponent(const Json& j, LoadContext& ctx, bool (*matches)(Component*), std::function<void(Component*)> assign);

// Writing values: an object as its path, a component as "path#Type", null when empty.
void writeObject(const GameObject* g, JsonWriter& out);
void writeComponent(const Component* c, JsonWriter& out);
void writeFloats(const float* v, int n, JsonWriter& out);
// {"kind": kind} and, when the list is given, "values": the names a scene may write.
void writeKind(JsonWriter& out, std::string_view kind, const std::vector<std::string>* values = nullptr);
} // namespace codec

// One member of a struct-like value in a kind's "fields": {"name", kind..., "default"}.
template <class M>
void describeMember(JsonWriter& out, std::string_view name, const M& defaultValue);

template <>
struct FieldCodec<bool> {
    static void read(bool& v, const Json& j, LoadContext& ctx);
    static void copy(bool& d, const bool& s, const CloneContext&) { d = s; }
    static void write(const bool& v, JsonWriter& out) { out.value(v); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "bool"); }
};

template <>
struct FieldCodec<int> {
    static void read(int& v, const Json& j, LoadContext& ctx) { v = codec::readInt(j, ctx); }
    static void copy(int& d, const int& s, const CloneContext&) { d = s; }
    static void write(const int& v, JsonWriter& out) { out.value(v); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "int"); }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void read(E& v, const Json& j, LoadContext& ctx) {
        v = static_cast<E>(codec::readInt(j, ctx, "a whole number (enumeration value)"));
    }
    static void copy(E& d, const E& s, const CloneContext&) { d = s; }
    static void write(const E& v, JsonWriter& out) { out.value(static_cast<int>(v)); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "enum"); }
};

template <>
struct FieldCodec<float> {
    static void read(float& v, const Json& j, LoadContext& ctx) { v = codec::readFloat(j, ctx); }
    static void copy(float& d, const float& s, const CloneContext&) { d = s; }
    static void write(const float& v, JsonWriter& out) { out.value(v); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "float"); }
};

template <>
struct FieldCodec<std::string> {
    static void read(std::string& v, const Json& j, LoadContext& ctx) { v = codec::readString(j, ctx); }
    static void copy(std::string& d, const std::string& s, const CloneContext&) { d = s; }
    static void write(const std::string& v, JsonWriter& out) { out.value(v); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "string"); }
};

template <>
struct FieldCodec<Vec2> {
    static void read(Vec2& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 2, j, ctx); }
    static void copy(Vec2& d, const Vec2& s, const CloneContext&) { d = s; }
    static void write(const Vec2& v, JsonWriter& out) { codec::writeFloats(&v.x, 2, out); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "vec2"); }
};
template <>
struct FieldCodec<Vec3> {
    static void read(Vec3& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 3, j, ctx); }
    static void copy(Vec3& d, const Vec3& s, const CloneContext&) { d = s; }
    static void write(const Vec3& v, JsonWriter& out) { codec::writeFloats(&v.x, 3, out); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "vec3"); }
};
template <>
struct FieldCodec<Vec4> {
    static void read(Vec4& v, const Json& j, LoadContext& ctx) { codec::readFloats(&v.x, 4, j, ctx); }
    static void copy(Vec4& d, const Vec4& s, const CloneContext&) { d = s; }
    static void write(const Vec4& v, JsonWriter& out) { codec::writeFloats(&v.x, 4, out); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "vec4"); }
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
    static void write(const Quat& v, JsonWriter& out) {
        const Vec3 e = math::toEuler(v);
        codec::writeFloats(&e.x, 3, out);
    }
    static void kind(JsonWriter& out) { codec::writeKind(out, "rotation"); }
};
template <>
struct FieldCodec<Color> {
    static void read(Color& v, const Json& j, LoadContext& ctx) { v = codec::readColor(j, ctx); }
    static void copy(Color& d, const Color& s, const CloneContext&) { d = s; }
    static void write(const Color& v, JsonWriter& out) { codec::writeFloats(&v.r, 4, out); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "color"); }
};

// Object references: "/Canvas/Phone" (from the scene root) or a path relative to the object.
template <>
struct FieldCodec<Ref<GameObject>> {
    static void read(Ref<GameObject>& v, const Json& j, LoadContext& ctx) {
        codec::deferObject(j, ctx, [&v](GameObject* g) { v = g; });
    }
    static void copy(Ref<GameObject>& d, const Ref<GameObject>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
    static void write(const Ref<GameObject>& v, JsonWriter& out) { codec::writeObject(v.get(), out); }
    static void kind(JsonWriter& out) { codec::writeKind(out, "object"); }
};

template <>
struct FieldCodec<Ref<Transform>> {
    static void read(Ref<Transform>& v, const Json& j, LoadContext& ctx) {
        codec::deferObject(j, ctx, [&v](GameObject* g) { v = g ? &g->transform() : nullptr; });
    }
    static void copy(Ref<Transform>& d, const Ref<Transform>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
    static void write(const Ref<Transform>& v, JsonWriter& out) {
        codec::writeObject(v ? &v->gameObject() : nullptr, out);
    }
    static void kind(JsonWriter& out) { codec::writeKind(out, "transform"); }
};

// Component references: "/Home#LevelManager", or "/Home" for the first component of the
// field's type on that object.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static void read(Ref<C>& v, const Json& j, LoadContext& ctx) {
        codec::deferComponent(
            j, ctx, [](Component* c) { return dynamic_cast<C*>(c) != nullptr; },
            [&v](Component* c) { v = static_cast<C*>(c); });
    }
    static void copy(Ref<C>& d, const Ref<C>& s, const CloneContext& ctx) { d = ctx.remap(s.get()); }
    static void write(const Ref<C>& v, JsonWriter& out) { codec::writeComponent(v.get(), out); }
    // The registered type the reference wants ("Component" for a base class no scene names).
    static void kind(JsonWriter& out) {
        codec::writeKind(out, "component");
        if constexpr (requires { typename C::ComponentClass; }) {
            if constexpr (std::is_same_v<typename C::ComponentClass, C>) {
                out.member("type", C::kTypeName);
                return;
            }
        }
        out.member("type", "Component");
    }
};

// Shared resources loaded by name (clips, sprites, meshes): the type offers `load(name)`
// returning a shared pointer, or nullptr when there is no such resource.
template <class A>
struct FieldCodec<std::shared_ptr<const A>, std::void_t<decltype(A::load(std::string_view{}))>> {
    static void read(std::shared_ptr<const A>& v, const Json& j, LoadContext& ctx) {
        std::string name;
        if (!codec::readOptionalName(j, ctx, "a resource name", name)) {
            v.reset();
            return;
        }
        v = A::load(name);
        if (!v) ctx.fail("no resource named \"" + name + "\"");
    }
    static void copy(std::shared_ptr<const A>& d, const std::shared_ptr<const A>& s, const CloneContext&) { d = s; }
    static void write(const std::shared_ptr<const A>& v, JsonWriter& out) {
        if (v) out.value(v->name);
        else out.null();
    }
    static void kind(JsonWriter& out) {
        codec::writeKind(out, "resource");
        out.member("of", A::kResourceKind);
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static void read(std::vector<T>& v, const Json& j, LoadContext& ctx) {
        const std::size_t n = codec::listSize(j, ctx);
        v.clear();
        v.resize(n);
        const std::string base = ctx.field;
        for (std::size_t i = 0; i < n; ++i) {
            ctx.field = base + "[" + std::to_string(i) + "]";
            FieldCodec<T>::read(v[i], codec::listItem(j, i), ctx);
        }
        ctx.field = base;
    }
    static void copy(std::vector<T>& d, const std::vector<T>& s, const CloneContext& ctx) {
        d.resize(s.size());
        for (std::size_t i = 0; i < s.size(); ++i) FieldCodec<T>::copy(d[i], s[i], ctx);
    }
    static void write(const std::vector<T>& v, JsonWriter& out) {
        out.beginList();
        for (const T& x : v) FieldCodec<T>::write(x, out);
        out.endList();
    }
    static void kind(JsonWriter& out) {
        codec::writeKind(out, "list");
        out.key("item");
        out.beginObject();
        FieldCodec<T>::kind(out);
        out.endObject();
    }
};

template <class S>
class StructBuilder {
public:
    struct Field {
        std::string name;
        std::function<void(S&, const Json&, LoadContext&)> read;
        std::function<void(S&, const S&, const CloneContext&)> copy;
        std::function<void(const S&, JsonWriter&)> write;
        void (*kind)(JsonWriter&);
    };
    template <class M>
    StructBuilder& field(std::string name, M S::*member) {
        fields.push_back(Field{std::move(name),
                               [member](S& s, const Json& j, LoadContext& ctx) { FieldCodec<M>::read(s.*member, j, ctx); },
                               [member](S& d, const S& s, const CloneContext& ctx) {
                                   FieldCodec<M>::copy(d.*member, s.*member, ctx);
                               },
                               [member](const S& s, JsonWriter& out) { FieldCodec<M>::write(s.*member, out); },
                               &FieldCodec<M>::kind});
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
        const std::string base = ctx.field;
        codec::forEachMember(j, ctx, "an object of fields", [&](const std::string& key, const Json& value) {
            ctx.field = base + "." + key;
            const typename StructBuilder<S>::Field* f = nullptr;
            for (const auto& x : layout().fields)
                if (x.name == key) f = &x;
            if (!f) ctx.fail("unknown field");
            f->read(v, value, ctx);
        });
        ctx.field = base;
    }
    static void copy(S& d, const S& s, const CloneContext& ctx) {
        for (const auto& f : layout().fields) f.copy(d, s, ctx);
    }
    static void write(const S& v, JsonWriter& out) {
        out.beginObject();
        for (const auto& f : layout().fields) {
            out.key(f.name);
            f.write(v, out);
        }
        out.endObject();
    }
    // Each field with the default of a default-made S.
    static void kind(JsonWriter& out) {
        codec::writeKind(out, "struct");
        out.key("fields");
        out.beginList();
        const S defaults{};
        for (const auto& f : layout().fields) {
            out.beginObject();
            out.member("name", f.name);
            f.kind(out);
            out.key("default");
            f.write(defaults, out);
            out.endObject();
        }
        out.endList();
    }
};

template <class M>
void describeMember(JsonWriter& out, std::string_view name, const M& defaultValue) {
    out.beginObject();
    out.member("name", name);
    FieldCodec<M>::kind(out);
    out.key("default");
    FieldCodec<M>::write(defaultValue, out);
    out.endObject();
}

} // namespace citydrive
