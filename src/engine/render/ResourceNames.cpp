#include "engine/render/ResourceNames.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/render/Mesh.h"

namespace citydrive {

const std::vector<std::string>& textureNames() {
    static const std::vector<std::string> n = {"white",  "windows", "asphalt",   "grass",     "checker",
                                              "concrete", "bricks", "office", "apartment", "shopfront",
                                              "flipbook", "billboard"};
    return n;
}

bool textureExists(std::string_view name) {
    const auto& n = textureNames();
    return std::find(n.begin(), n.end(), name) != n.end();
}

namespace codec {
namespace {
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes before every name but the first: "white" and "grass" give "white, grass".
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}
} // namespace

void readMeshName(MeshName& v, const Json& j, LoadContext& ctx) {
    // The type check comes first because get<std::string> throws the JSON library's own error on a
    // non-string.
    if (!j.is_string()) wrongType(j, "a mesh name", ctx);
    const std::string name = j.get<std::string>();
    if (!MeshLibrary::exists(name)) ctx.fail("no mesh named \"" + name + "\" (meshes: " + joined(MeshLibrary::names()) + ")");
    v = name;
}

void readTextureName(TextureName& v, const Json& j, LoadContext& ctx) {
    if (!j.is_string()) wrongType(j, "a texture name", ctx);
    const std::string name = j.get<std::string>();
    if (!name.empty() && !textureExists(name))
        ctx.fail("no texture named \"" + name + "\" (textures: " + joined(textureNames()) + ")");
    v = name;
}
} // namespace codec

void FieldCodec<MeshName>::write(const MeshName& v, JsonWriter& out) { out.value(std::string_view(v)); }
void FieldCodec<MeshName>::kind(JsonWriter& out) { codec::writeKind(out, "mesh", &MeshLibrary::names()); }

void FieldCodec<TextureName>::write(const TextureName& v, JsonWriter& out) { out.value(std::string_view(v)); }
// "" (no texture) is a texture field's value too.
void FieldCodec<TextureName>::kind(JsonWriter& out) {
    // The empty name is added by hand because textureNames lacks it, though readTextureName
    // accepts it.
    std::vector<std::string> values{""};
    values.insert(values.end(), textureNames().begin(), textureNames().end());
    codec::writeKind(out, "texture", &values);
}

} // namespace citydrive
