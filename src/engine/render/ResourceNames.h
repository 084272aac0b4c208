#pragma once
// Names of generated resources used as scene fields: a mesh name and a texture name. They
// read and write like strings; a scene file naming one that does not exist fails to load
// with the file, object, component and field named.
#include <string>
#include <string_view>
#include <vector>

#include "engine/FieldCodec.h"

namespace citydrive {

// The textures the renderer generates ("" means none / the mesh's own).
const std::vector<std::string>& textureNames();
bool textureExists(std::string_view name);

struct MeshName : std::string {
    using std::string::string;
    MeshName(std::string s) : std::string(std::move(s)) {}
};

struct TextureName : std::string {
    using std::string::string;
    TextureName(std::string s) : std::string(std::move(s)) {}
};

namespace codec {
void readMeshName(MeshName& v, const Json& j, LoadContext& ctx);
void readTextureName(TextureName& v, const Json& j, LoadContext& ctx);
} // namespace codec

template <>
struct FieldCodec<MeshName> {
    static void read(MeshName& v, const Json& j, LoadContext& ctx) { codec::readMeshName(v, j, ctx); }
    static void copy(MeshName& d, const MeshName& s, const CloneContext&) { d = s; }
    static void write(const MeshName& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

template <>
struct FieldCodec<TextureName> {
    static void read(TextureName& v, const Json& j, LoadContext& ctx) { codec::readTextureName(v, j, ctx); }
    static void copy(TextureName& d, const TextureName& s, const CloneContext&) { d = s; }
    static void write(const TextureName& v, JsonWriter& out);
    static void kind(JsonWriter& out);
};

} // namespace citydrive
