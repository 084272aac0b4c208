/*
 * Checks JSON values and turns them into C++ values for the field codecs, and writes values back.
 * A reader tests the value's kind first; wrongType never returns, so the lines after a check can
 * rely on it. References take two passes: the defer functions check the form and queue a job in
 * ctx.deferred, and the job looks up the object or component when the queue is run.
 */
#include "engine/FieldCodec.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <limits>

#include "engine/Json.h"

namespace citydrive {

void FieldCodec<bool>::read(bool& v, const Json& j, LoadContext& ctx) {
    if (!j.is_boolean()) codec::wrongType(j, "true or false", ctx);
    v = j.get<bool>();
}

namespace codec {

std::string kindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a decimal number";
    // Signed and unsigned whole numbers both land here. The parser makes 2.0 a decimal, so readInt
    // refuses it.
    default: return "a number";
    }
}

void wrongType(const Json& j, std::string_view expected, LoadContext& ctx) {
    ctx.fail("expected " + std::string(expected) + ", found " + kindOf(j));
}

int readInt(const Json& j, LoadContext& ctx, std::string_view expected) {
    if (!j.is_number_integer()) wrongType(j, expected, ctx);
    // A number above the largest signed 64-bit one is unsigned in JSON: read as signed it
    // would wrap to a small or negative one.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
        ctx.fail("the number is out of range for a 32-bit integer");
    const auto x = j.get<long long>();
    // Catches numbers too far below zero, which the unsigned test above lets through: -2147483649
    // fits in 64 bits but not in 32.
    if (x < INT32_MIN || x > INT32_MAX) ctx.fail("the number is out of range for a 32-bit integer");
    return static_cast<int>(x);
}

std::string readString(const Json& j, LoadContext& ctx, std::string_view expected) {
    if (!j.is_string()) wrongType(j, expected, ctx);
    return j.get<std::string>();
}

bool readOptionalName(const Json& j, LoadContext& ctx, std::string_view expected, std::string& name) {
    if (j.is_null()) return false;
    name = readString(j, ctx, expected);
    return true;
}

std::size_t listSize(const Json& j, LoadContext& ctx, std::string_view expected) {
    if (!j.is_array()) wrongType(j, expected, ctx);
    return j.size();
}

const Json& listItem(const Json& j, std::size_t i) { return j[i]; }

void forEachMember(const Json& j, LoadContext& ctx, std::string_view expected,
                   const std::function<void(const std::string& key, const Json& value)>& each) {
    if (!j.is_object()) wrongType(j, expected, ctx);
    // Members come sorted by key, not in file order, because the library's default object type is
    // a sorted map.
    for (auto it = j.begin(); it != j.end(); ++it) each(it.key(), it.value());
}

// A JSON number as a float: one that no float can hold (1e39) is an error, not an infinity.
float narrowFloat(const Json& j, LoadContext& ctx) {
    const double d = j.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        ctx.fail(fmt::format("{} is outside the range of a float", d));
    return static_cast<float>(d);
}

float readFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) wrongType(j, "a number", ctx);
    return narrowFloat(j, ctx);
}

// Fills n consecutive floats starting at out. With allowScalar a lone number goes to all of them:
// 2 with n = 3 gives 2, 2, 2. When a later item is bad, the earlier ones are already written.
void readFloats(float* out, int n, const Json& j, LoadContext& ctx, bool allowScalar) {
    if (allowScalar && j.is_number()) {
        const float v = narrowFloat(j, ctx);
        for (int i = 0; i < n; ++i) out[i] = v;
        return;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) wrongType(j, "a list of " + std::to_string(n) + " numbers", ctx);
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) wrongType(j[i], "a number in the list", ctx);
        out[i] = narrowFloat(j[i], ctx);
    }
}

Color readColor(const Json& j, LoadContext& ctx) {
    Color c;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.fail("a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
        float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
        // Each pair of hex digits is one part: "#FF8000" gives 255, 128 and 0, stored as 1, about
        // 0.502 and 0. With 7 characters the loop ends after three parts, so alpha keeps the value
        // Color starts with.
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned v = 0;
            auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
            // from_chars stops without an error at the first character that is no hex digit: "1G"
            // yields 1. Only the end pointer shows that both digits were read.
            if (ec != std::errc() || p != s.data() + 3 + i * 2) ctx.fail("a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
            *parts[i] = static_cast<float>(v) / 255.0f;
        }
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) wrongType(j, "a colour (list of 3 or 4 numbers)", ctx);
    // List parts are taken as they are, neither divided by 255 nor limited to 0..1. A list of
    // three leaves alpha at 1.
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) wrongType(j[i], "a number in the colour", ctx);
        v[i] = narrowFloat(j[i], ctx);
    }
    return Color{v[0], v[1], v[2], v[3]};
}

void splitReference(std::string_view ref, std::string& objectPath, std::string& typeName) {
    const auto hash = ref.find('#');
    // "/Home#LevelManager" splits into "/Home" and "LevelManager". Without a '#', hash is npos and
    // substr takes the whole text.
    objectPath = std::string(ref.substr(0, hash));
    typeName = hash == std::string_view::npos ? std::string() : std::string(ref.substr(hash + 1));
}

// The value must be a string, which deferObject checks before queuing. A part after '#' is
// ignored.
GameObject* resolveObject(const Json& j, LoadContext& ctx) {
    std::string path, type;
    splitReference(j.get<std::string>(), path, type);
    GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!g) ctx.fail("no object at \"" + path + "\"");
    return g;
}

namespace {
Component* resolveComponent(const Json& j, LoadContext& ctx, bool (*matches)(Component*)) {
    std::string path, type;
    splitReference(j.get<std::string>(), path, type);
    GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!g) ctx.fail("no object at \"" + path + "\"");
    for (const auto& c : g->components()) {
        // With a type name, the first component of that name decides: if the field can't hold it,
        // loading fails. Without one, components that don't match are passed over.
        if (!type.empty() && c->typeName() != type) continue;
        if (matches(c.get())) return c.get();
        if (!type.empty()) ctx.fail("component " + type + " at \"" + path + "\" is not of the field's type");
    }
    ctx.fail(type.empty() ? "no component of the field's type at \"" + path + "\""
                          : "no component " + type + " at \"" + path + "\"");
}
} // namespace

void deferObject(const Json& j, LoadContext& ctx, std::function<void(GameObject*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) wrongType(j, "an object path", ctx);
    // The job copies the value and the context, since ctx.field changes as reading goes on and a
    // late error must still name this field. The codecs' assign holds the field's address, so the
    // field must not move before the job runs.
    ctx.deferred->push_back([assign = std::move(assign), j, where = ctx]() mutable { assign(resolveObject(j, where)); });
}

void deferComponent(const Json& j, LoadContext& ctx, bool (*matches)(Component*), std::function<void(Component*)> assign) {
    if (j.is_null()) {
        assign(nullptr);
        return;
    }
    if (!j.is_string()) wrongType(j, "a component reference", ctx);
    ctx.deferred->push_back(
        [assign = std::move(assign), matches, j, where = ctx]() mutable { assign(resolveComponent(j, where, matches)); });
}

void writeObject(const GameObject* g, JsonWriter& out) {
    if (g) out.value(g->path());
    else out.null();
}

void writeComponent(const Component* c, JsonWriter& out) {
    if (c) out.value(c->gameObject().path() + "#" + c->typeName());
    else out.null();
}

void writeFloats(const float* v, int n, JsonWriter& out) {
    out.beginList();
    for (int i = 0; i < n; ++i) out.value(v[i]);
    out.endList();
}

// Writes members into an object the caller has opened, so that the caller can add more, such as
// "item" for a list.
void writeKind(JsonWriter& out, std::string_view kind, const std::vector<std::string>* values) {
    out.member("kind", kind);
    if (!values) return;
    out.key("values");
    out.beginList();
    for (const auto& v : *values) out.value(v);
    out.endList();
}

} // namespace codec
} // namespace citydrive
