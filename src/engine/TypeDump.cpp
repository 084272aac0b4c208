/*
 * Writes the registered component types as one JSON text, going from the registry's list through a
 * sort by name to one object per type. Default values come from running each field's own write
 * function on a freshly made component, so they follow the class itself and need no separate
 * table.
 */
#include "engine/TypeDump.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/JsonWriter.h"
#include "engine/TypeRegistry.h"

namespace citydrive {
namespace {

const char* argName(ArgKind k) {
    switch (k) {
    case ArgKind::None: return "none";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Bool: return "bool";
    case ArgKind::Object: return "object";
    }
    // Reached only by a value outside the enum.
    return "none";
}

void writeType(const TypeInfo& t, JsonWriter& out) {
    const auto defaults = t.create();
    out.beginObject();
    out.member("name", t.name);
    out.key("fields");
    out.beginList();
    for (const auto& f : t.fields) {
        out.beginObject();
        out.member("name", f.name);
        // Adds its members to the field object already open, so it must run before endObject.
        f.kind(out);
        out.key("default");
        f.write(*defaults, out);
        out.endObject();
    }
    out.endList();
    out.key("operations");
    out.beginList();
    for (const auto& o : t.ops) {
        out.beginObject();
        out.member("name", o.name);
        out.member("arg", argName(o.arg));
        out.endObject();
    }
    out.endList();
    out.endObject();
}

} // namespace

std::string dumpTypes() {
    auto types = TypeRegistry::all();
    // The registry lists types in registration order; sorting makes the text independent of it.
    std::sort(types.begin(), types.end(), [](const TypeInfo* a, const TypeInfo* b) { return a->name < b->name; });
    OrderedJson doc;
    JsonWriter out(doc);
    out.beginObject();
    out.key("types");
    out.beginList();
    for (const TypeInfo* t : types) writeType(*t, out);
    out.endList();
    out.endObject();
    return doc.dump(1) + "\n";
}

} // namespace citydrive
