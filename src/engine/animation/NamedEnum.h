#pragma once
// Enumerations that scene files write by name ("localPosition", "Trigger") rather than by
// number; a whole number is accepted too. Used by the animation data's field codecs, each with
// one table of names that reads, writes and describes its values.
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/FieldCodec.h"
#include "engine/Json.h"

namespace citydrive::codec {

template <class E>
using EnumNames = std::span<const std::pair<const char*, E>>;

template <class E>
void readNamedEnum(E& v, const Json& j, LoadContext& ctx, EnumNames<E> names) {
    if (j.is_number_integer()) {
        const int n = j.get<int>();
        for (const auto& [name, value] : names)
            if (static_cast<int>(value) == n) {
                v = value;
                return;
            }
        ctx.fail("no such value: " + std::to_string(n));
    }
    if (!j.is_string()) wrongType(j, "a name", ctx);
    const std::string s = j.get<std::string>();
    std::string known;
    for (const auto& [name, value] : names) {
        if (s == name) {
            v = value;
            return;
        }
        known += known.empty() ? "" : ", ";
        known += name;
    }
    ctx.fail("unknown value \"" + s + "\" (one of: " + known + ")");
}

// Written by name (by number for a value the table does not name).
template <class E>
void writeNamedEnum(E v, JsonWriter& out, EnumNames<E> names) {
    for (const auto& [name, value] : names)
        if (value == v) return out.value(name);
    out.value(static_cast<int>(v));
}

template <class E>
void namedEnumKind(JsonWriter& out, EnumNames<E> names) {
    std::vector<std::string> values;
    for (const auto& [name, value] : names) values.emplace_back(name);
    writeKind(out, "enum", &values);
}

} // namespace citydrive::codec
