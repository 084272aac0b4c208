#include "engine/TypeRegistry.h"

#include <charconv>

namespace citydrive::codec {

std::string kindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::boolean: return "true/false";
    case Json::value_t::string: return "a string";
    case Json::value_t::array: return "a list";
    case Json::value_t::object: return "an object";
    case Json::value_t::number_float: return "a decimal number";
    default: return "a number";
    }
}

void wrongType(const Json& j, std::string_view expected, LoadContext& ctx) {
    ctx.fail("expected " + std::string(expected) + ", found " + kindOf(j));
}

float readFloat(const Json& j, LoadContext& ctx) {
    if (!j.is_number()) wrongType(j, "a number", ctx);
    return j.get<float>();
}

void readFloats(float* out, int n, const Json& j, LoadContext& ctx, bool allowScalar) {
    if (allowScalar && j.is_number()) {
        for (int i = 0; i < n; ++i) out[i] = j.get<float>();
        return;
    }
    if (!j.is_array() || static_cast<int>(j.size()) != n) wrongType(j, "a list of " + std::to_string(n) + " numbers", ctx);
    for (int i = 0; i < n; ++i) {
        if (!j[i].is_number()) wrongType(j[i], "a number in the list", ctx);
        out[i] = j[i].get<float>();
    }
}

Color readColor(const Json& j, LoadContext& ctx) {
    Color c;
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.fail("a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
        float* parts[4] = {&c.r, &c.g, &c.b, &c.a};
        for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
            unsigned v = 0;
            auto [p, ec] = std::from_chars(s.data() + 1 + i * 2, s.data() + 3 + i * 2, v, 16);
            if (ec != std::errc() || p != s.data() + 3 + i * 2) ctx.fail("a colour is \"#RRGGBB\" or \"#RRGGBBAA\"");
            *parts[i] = static_cast<float>(v) / 255.0f;
        }
        return c;
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) wrongType(j, "a colour (list of 3 or 4 numbers)", ctx);
    float v[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) wrongType(j[i], "a number in the colour", ctx);
        v[i] = j[i].get<float>();
    }
    return Color{v[0], v[1], v[2], v[3]};
}

void splitReference(std::string_view ref, std::string& objectPath, std::string& typeName) {
    const auto hash = ref.find('#');
    objectPath = std::string(ref.substr(0, hash));
    typeName = hash == std::string_view::npos ? std::string() : std::string(ref.substr(hash + 1));
}

GameObject* resolveObject(const Json& j, LoadContext& ctx) {
    std::string path, type;
    splitReference(j.get<std::string>(), path, type);
    GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!g) ctx.fail("no object at \"" + path + "\"");
    return g;
}

Component* resolveComponent(const Json& j, LoadContext& ctx, const std::type_info&, std::string_view,
                            bool (*matches)(Component*)) {
    std::string path, type;
    splitReference(j.get<std::string>(), path, type);
    GameObject* g = ctx.resolveObject ? ctx.resolveObject(path) : nullptr;
    if (!g) ctx.fail("no object at \"" + path + "\"");
    for (const auto& c : g->components()) {
        if (!type.empty() && c->typeName() != type) continue;
        if (matches(c.get())) return c.get();
        if (!type.empty()) ctx.fail("component " + type + " at \"" + path + "\" is not of the field's type");
    }
    ctx.fail(type.empty() ? "no component of the field's type at \"" + path + "\""
                          : "no component " + type + " at \"" + path + "\"");
}

} // namespace citydrive::codec
