#pragma once
// A field that names an object template (assets/templates/<name>.json), such as the broken
// version a prop is replaced by. Scene files write the template's name; a name with no
// template file is a load error naming the file, object, component and field. Copies are made
// with Resources (the prototype is looked up when asked for: resets of the template cache
// are followed).
#include <string>

#include "engine/FieldCodec.h"

namespace citydrive {

struct TemplateRef {
    std::string name;

    bool empty() const { return name.empty(); }
    // The template's prototype, or nullptr (logged by Resources) when it cannot be built.
    const GameObject* prototype() const;
};

namespace codec {
void readTemplateRef(TemplateRef& v, const Json& j, LoadContext& ctx);
} // namespace codec

template <>
struct FieldCodec<TemplateRef> {
    static void read(TemplateRef& v, const Json& j, LoadContext& ctx) { codec::readTemplateRef(v, j, ctx); }
    static void copy(TemplateRef& d, const TemplateRef& s, const CloneContext&) { d = s; }
    static void write(const TemplateRef& v, JsonWriter& out) {
        if (v.empty()) out.null();
        else out.value(std::string_view(v.name));
    }
    static void kind(JsonWriter& out) { codec::writeKind(out, "template"); }
};

} // namespace citydrive
