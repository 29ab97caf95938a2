#include "engine/render/render_kinds.h"

#include <cstdint>
#include <span>

#include "engine/render/encoded_picture.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"
#include "engine/res/material_desc.h"
#include "engine/res/mesh_desc.h"
#include "engine/res/resources.h"

namespace eng {
namespace {

std::string TextureName(const LoadSource& source) { return "texture \"" + source.Path() + "\""; }

// The picture of a texture file as its first load finds it: kept as the file's bytes when it
// may wait for its first draw (EncodedPicture), otherwise decoded now. None, with a fault
// naming the file, for one that does not decode.
std::optional<Image> DecodeTexture(const LoadSource& source, const std::string& bytes) {
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::string error;
  std::optional<Image> decoded = DecodeImage(std::span(data, bytes.size()), TextureName(source), {}, &error);
  if (!decoded) source.Fault(JsonPointer(), TextureName(source) + ": " + error);
  return decoded;
}

// Each load makes its own texture from the shared picture, reading its pixels until it is
// first written: pixels set on one never show in the next.
std::unique_ptr<Asset> LoadTexture(const LoadSource& source) {
  std::shared_ptr<const EncodedPicture> picture =
      source.ReadCached<EncodedPicture>([&source](const std::string& bytes) -> ContentCache::Made<EncodedPicture> {
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        std::shared_ptr<const EncodedPicture> made = EncodedPicture::Deferred(std::span(data, bytes.size()), TextureName(source));
        if (!made) {
          std::optional<Image> decoded = DecodeTexture(source, bytes);
          if (!decoded) return {};
          made = EncodedPicture::Decoded(std::move(*decoded));
        }
        return {made, made->Cost()};
      });
  if (!picture) return nullptr;
  return Texture2D::FromPicture(source.GetRuntime(), std::move(picture), source.Path());
}

// A check of the content decodes every picture whole, so that a file whose pixels would fail
// only at their first draw fails here.
void CheckTexture(const LoadSource& source) {
  if (std::optional<std::string> bytes = source.ReadBytes()) DecodeTexture(source, *bytes);
}

std::unique_ptr<Asset> LoadMaterial(const LoadSource& source) {
  // The file's own rules (members, texture paths) first, with the place of each fault; then
  // what only the shader knows (its properties and their kinds). The file is read and checked
  // once while it is unchanged; each load makes its own material.
  std::shared_ptr<const MaterialDesc> desc = ReadSharedMaterialDesc(source);
  if (!desc) return nullptr;
  Resources& resources = source.GetResources();
  std::string error;
  std::unique_ptr<Material> material = Material::MakeFromDesc(
      source.GetRuntime(), *desc, source.Path(),
      [&resources](std::string_view path) -> Texture* { return resources.Load<Texture2D>(path); }, error);
  if (!material) source.Fault(JsonPointer(), error);
  return material;
}

PrimitiveType PrimitiveOf(MeshPrimitive primitive) {
  switch (primitive) {
    case MeshPrimitive::Box: return PrimitiveType::Box;
    case MeshPrimitive::Sphere: return PrimitiveType::Sphere;
    case MeshPrimitive::Cylinder: return PrimitiveType::Cylinder;
    // None would land here too, but LoadMesh calls this only for a real primitive.
    default: return PrimitiveType::Quad;
  }
}

std::unique_ptr<Asset> LoadMesh(const LoadSource& source) {
  std::optional<MeshDesc> desc = ReadMeshDesc(source);
  if (!desc) return nullptr;
  std::unique_ptr<Mesh> mesh;
  if (desc->primitive != MeshPrimitive::None) {
    mesh = Mesh::MakePrimitive(PrimitiveOf(desc->primitive));
  } else {
    mesh = Mesh::Make();
    // Noted now because the normals are moved out of the description below, after which their
    // emptiness says nothing about the file.
    const bool has_normals = !desc->normals.empty();
    // The description has been checked whole, so the setters only refuse what it let through.
    if (!mesh->SetVertices(std::move(desc->vertices)) || !mesh->SetUv(std::move(desc->uv)) ||
        !mesh->SetNormals(std::move(desc->normals)) || !mesh->SetColors(std::move(desc->colors)) ||
        !(desc->submeshes.empty() ? mesh->SetTriangles(std::move(desc->triangles))
                                  : mesh->SetSubmeshes(desc->submeshes))) {
      // The chain stops at the first setter that refuses, and the partly filled mesh is dropped
      // with its pointer.
      source.Fault(JsonPointer(), "the geometry does not fit together");
      return nullptr;
    }
    // Normals given by the file are kept. Otherwise they are worked out here, once positions and
    // triangles are both in place.
    if (!has_normals) mesh->RecalculateNormals();
  }
  mesh->SetReadable(desc->readable);
  if (desc->dynamic) mesh->MarkDynamic();
  return mesh;
}

}  // namespace

void RegisterRenderKinds(Resources& resources) {
  resources.RegisterKind("texture", ".png", LoadTexture, CheckTexture);
  resources.RegisterKind("material", ".material.json", LoadMaterial);
  resources.RegisterKind("mesh", ".mesh.json", LoadMesh);
}

}  // namespace eng
