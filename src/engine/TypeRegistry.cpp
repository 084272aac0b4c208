/*
 * Keeps the process-wide table of component types and answers lookups by name or by C++ type.
 * insert fills one owning list and two indexes that point into it, and the lookups, create and
 * attachType read those indexes. The location text for scene errors is also put together here.
 */
#include "engine/TypeRegistry.h"

#include <map>

namespace citydrive {
namespace {
struct Registry {
    // Held by unique_ptr so that the TypeInfo addresses in both maps stay valid when the vector
    // grows.
    std::vector<std::unique_ptr<TypeInfo>> types;
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

std::string LoadContext::where() const {
    // Only the parts that are set are added, for example: a.json: object Car: component Waypoint:
    // field radius.
    std::string s = file.empty() ? std::string("<scene>") : file;
    if (!objectPath.empty()) s += ": object " + objectPath;
    if (!component.empty()) s += ": component " + component;
    if (!field.empty()) s += ": field " + field;
    return s;
}

void LoadContext::fail(std::string_view problem) const { throw SceneError(where() + ": " + std::string(problem)); }

const FieldInfo* TypeInfo::field(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OpInfo* TypeInfo::op(std::string_view n) const {
    for (const auto& o : ops)
        if (o.name == n) return &o;
    return nullptr;
}

TypeInfo& TypeRegistry::insert(std::unique_ptr<TypeInfo> info) {
    auto& r = registry();
    if (auto it = r.byName.find(info->name); it != r.byName.end()) {
        if (it->second->type != info->type)
            throw std::logic_error("two component classes are both named " + info->name);
        return *it->second; // registered already
    }
    TypeInfo* raw = info.get();
    r.byName.emplace(raw->name, raw);
    r.byType.emplace(raw->type, raw);
    r.types.push_back(std::move(info));
    return *raw;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) {
    auto& r = registry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    for (auto& t : registry().types) out.push_back(t.get());
    return out;
}

std::unique_ptr<Component> TypeRegistry::create(std::string_view name) {
    const TypeInfo* t = find(name);
    if (!t) return nullptr;
    auto c = t->create();
    // TypeInfo::create sets the steps but not the type, which cloning and calls by name rely on.
    c->type_ = t;
    return c;
}

void TypeRegistry::attachType(Component& c) {
    // typeid on a reference gives the dynamic type, so the most derived class is looked up. If it
    // isn't registered, type_ becomes null and steps_ stays as it was.
    c.type_ = find(std::type_index(typeid(c)));
    if (c.type_) c.steps_ = c.type_->steps;
}

} // namespace citydrive
