#pragma once
// Enumerations that scene files write by name ("localPosition", "Trigger") rather than by
// number; a whole number is accepted too. Used by the animation data's field codecs.
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/FieldCodec.h"
#include "engine/Json.h"

namespace citydrive::codec {

template <class E>
void readNamedEnum(E& v, const Json& j, LoadContext& ctx, std::initializer_list<std::pair<const char*, E>> names) {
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

} // namespace citydrive::codec
