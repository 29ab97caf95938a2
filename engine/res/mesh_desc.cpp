/*
 * Reads a mesh document in one of two forms, a named primitive or explicit geometry, and refuses a
 * mix of them. Members are first read for their type; only when all the geometry reads succeed
 * does CheckGeometry compare counts and index ranges. Every step adds its faults to the source,
 * and any fault there turns the result into nullopt.
 */
#include "engine/res/mesh_desc.h"

#include <string>

namespace eng {
namespace {

// The match is exact and case-sensitive; None stands for an unknown name, which the caller
// reports.
MeshPrimitive PrimitiveNamed(const std::string& name) {
  if (name == "quad") return MeshPrimitive::Quad;
  if (name == "box") return MeshPrimitive::Box;
  if (name == "sphere") return MeshPrimitive::Sphere;
  if (name == "cylinder") return MeshPrimitive::Cylinder;
  return MeshPrimitive::None;
}

void CheckTriangles(const std::vector<int>& triangles, std::size_t vertex_count, const JsonPointer& at,
                    const LoadSource& source) {
  if (triangles.size() % 3 != 0) source.Fault(at, "the index count is not a multiple of 3");
  // Stops at the first bad index, so a list gives one range fault at most. With 4 vertices, [0, 1,
  // 4] faults at element 2, since the highest valid index is 3.
  for (std::size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<std::size_t>(triangles[i]) >= vertex_count) {
      source.Fault(at / i, "no vertex has the index " + std::to_string(triangles[i]));
      break;
    }
}

void CheckGeometry(JsonObjectReader& r, MeshDesc& mesh, const LoadSource& source) {
  const std::size_t n = mesh.vertices.size();
  if (mesh.submeshes.empty()) CheckTriangles(mesh.triangles, n, r.At("triangles"), source);
  for (std::size_t k = 0; k < mesh.submeshes.size(); ++k)
    CheckTriangles(mesh.submeshes[k], n, r.At("submeshes") / k, source);
  // Find tells an absent member from an empty one: without "uv" nothing is checked, while "uv": []
  // on a mesh of 4 vertices is a fault.
  if (r.Find("uv") && mesh.uv.size() != n)
    source.Fault(r.At("uv"), "expected one uv per vertex (" + std::to_string(n) + ")");
  if (r.Find("normals") && mesh.normals.size() != n)
    source.Fault(r.At("normals"), "expected one normal per vertex (" + std::to_string(n) + ")");
  if (r.Find("colors") && mesh.colors.size() != n)
    source.Fault(r.At("colors"), "expected one colour per vertex (" + std::to_string(n) + ")");
}

}  // namespace

std::optional<MeshDesc> ReadMeshDesc(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return std::nullopt;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "a mesh");
  MeshDesc mesh;
  std::string primitive;
  if (r.Find("primitive")) {
    if (r.Read("primitive", primitive) && (mesh.primitive = PrimitiveNamed(primitive)) == MeshPrimitive::None)
      source.Fault(r.At("primitive"), "expected quad, box, sphere or cylinder, not \"" + primitive + "\"");
    // Asking for each key also marks it as read, so RejectUnknown does not report it a second
    // time.
    for (const char* key : {"vertices", "uv", "normals", "colors", "triangles", "submeshes"})
      if (r.Find(key)) source.Fault(r.At(key), "a primitive mesh has no explicit geometry");
  } else {
    bool geometry = r.Read("vertices", mesh.vertices, true);
    if (r.Find("submeshes")) {
      // The &= does not short-circuit, so this member is read, and its faults reported, even when
      // the vertices failed.
      geometry &= r.Read("submeshes", mesh.submeshes);
      if (r.Find("triangles")) source.Fault(r.At("triangles"), "a mesh gives its triangles or its submeshes, not both");
      if (geometry && mesh.submeshes.empty()) source.Fault(r.At("submeshes"), "expected at least one submesh");
    } else {
      geometry &= r.Read("triangles", mesh.triangles, true);
    }
    // Read returns false for an absent member as well, so the Find test is what lets an optional
    // one count as success.
    bool extras = !r.Find("uv") || r.Read("uv", mesh.uv);
    extras &= !r.Find("normals") || r.Read("normals", mesh.normals);
    extras &= !r.Find("colors") || r.Read("colors", mesh.colors);
    // Skipped after a failed read, so that one mistyped member does not also bring count and index
    // faults.
    if (geometry && extras) CheckGeometry(r, mesh, source);
  }
  r.Read("readable", mesh.readable);
  r.Read("dynamic", mesh.dynamic);
  r.RejectUnknown();
  if (source.HasFaults()) return std::nullopt;
  return mesh;
}

}  // namespace eng
