/*
 * Keeps a mesh's arrays consistent with one another while callers replace them one at a time. A
 * setter checks the new array against the present data, moves it in and calls Touch, which
 * advances both the mesh's own version and a process-wide count. Vertices go in first: per-vertex
 * arrays and triangle indices are checked against the current vertex count, and a change of that
 * count drops uv, normals and colours. Copy and Combine skip the setters and write straight into a
 * mesh they have just created.
 */
#include "engine/render/mesh.h"

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {
namespace {

// Shared by the meshes of all runtimes, hence atomic. Relaxed order is enough for a bare count,
// but seeing a new value does not make another thread's mesh data visible.
std::atomic<std::uint64_t> mesh_changes{0};

template <class T>
const std::vector<T>& Empty() {
  // The getters return references, so a refused read needs a vector that outlives the call; there
  // is one per element type.
  static const std::vector<T> empty;
  return empty;
}

}  // namespace

Mesh::~Mesh() { mesh_changes.fetch_add(1, std::memory_order_relaxed); }

std::uint64_t Mesh::Changes() { return mesh_changes.load(std::memory_order_relaxed); }

void Mesh::Touch() {
  ++version_;
  mesh_changes.fetch_add(1, std::memory_order_relaxed);
}

std::unique_ptr<Mesh> Mesh::Make(std::string name) {
  std::unique_ptr<Mesh> mesh(new Mesh());
  mesh->SetName(std::move(name));
  return mesh;
}

Mesh* Mesh::Create(Runtime& rt, std::string name) {
  return static_cast<Mesh*>(rt.Store().Insert(Make(std::move(name))));
}

// Reads data_ directly, so a mesh that is not readable can be copied too. readable_ is not carried
// over, which leaves the copy readable.
Mesh* Mesh::Copy(Runtime& rt, std::string name) const {
  Mesh* copy = Create(rt, std::move(name));
  copy->data_ = data_;
  copy->bounds_ = bounds_;
  copy->dynamic_ = dynamic_;
  return copy;
}

void Mesh::Clear() {
  data_ = MeshData{};
  bounds_ = Bounds{};
  Touch();
}

bool Mesh::Readable(const char* what) const {
  if (readable_) return true;  // every array access comes here: no message is made for it
  return Check(false, std::string("Not allowed to access ") + what + " on mesh '" + GetName() +
                          "': the mesh is not readable");
}

const std::vector<Vec3>& Mesh::Vertices() const { return Readable("vertices") ? data_.vertices : Empty<Vec3>(); }
const std::vector<Vec2>& Mesh::Uv() const { return Readable("uv") ? data_.uv : Empty<Vec2>(); }
const std::vector<Vec3>& Mesh::Normals() const { return Readable("normals") ? data_.normals : Empty<Vec3>(); }
const std::vector<Color>& Mesh::Colors() const { return Readable("colors") ? data_.colors : Empty<Color>(); }
const std::vector<int>& Mesh::Triangles() const { return Readable("triangles") ? data_.triangles : Empty<int>(); }

bool Mesh::SetVertices(std::vector<Vec3> vertices) {
  if (!Readable("vertices")) return false;
  // Every index is below the present vertex count (the triangle setters check it and the
  // builders keep to it), so only a shorter array needs the triangles scanned; dynamic
  // meshes set theirs every frame at the same length.
  if (vertices.size() < data_.vertices.size()) {
    // One more than the highest index in use: triangles 0 1 2, 2 1 3 give 4, so a cut from 6
    // vertices to 4 passes and one to 3 is refused.
    int used = 0;
    for (int i : data_.triangles) used = std::max(used, i + 1);
    if (static_cast<int>(vertices.size()) < used) {
      Check(false, "Mesh '" + GetName() + "': the vertex array has fewer vertices than the triangles use (" +
                       std::to_string(vertices.size()) + " < " + std::to_string(used) + ")");
      return false;
    }
  }
  // Per-vertex arrays of another length no longer fit and go.
  if (vertices.size() != data_.vertices.size()) {
    data_.uv.clear();
    data_.normals.clear();
    data_.colors.clear();
  }
  // The bounds stay as they were; RecalculateBounds or a later SetTriangles brings them up to
  // date.
  data_.vertices = std::move(vertices);
  Touch();
  return true;
}

namespace {
template <class T>
bool SetPerVertex(std::vector<T>& target, std::vector<T> values, std::size_t vertex_count, const std::string& mesh,
                  const char* what) {
  // An empty array passes whatever the vertex count, and is how a caller removes uv, normals or
  // colours.
  if (!values.empty() && values.size() != vertex_count) {
    Check(false, "Mesh '" + mesh + "': the number of " + what + " (" + std::to_string(values.size()) +
                     ") must match the number of vertices (" + std::to_string(vertex_count) + ")");
    return false;
  }
  target = std::move(values);
  return true;
}
}  // namespace

bool Mesh::SetUv(std::vector<Vec2> uv) {
  if (!Readable("uv") || !SetPerVertex(data_.uv, std::move(uv), data_.vertices.size(), GetName(), "uv")) return false;
  Touch();
  return true;
}

bool Mesh::SetNormals(std::vector<Vec3> normals) {
  if (!Readable("normals") || !SetPerVertex(data_.normals, std::move(normals), data_.vertices.size(), GetName(), "normals"))
    return false;
  Touch();
  return true;
}

bool Mesh::SetColors(std::vector<Color> colors) {
  if (!Readable("colors") || !SetPerVertex(data_.colors, std::move(colors), data_.vertices.size(), GetName(), "colors"))
    return false;
  Touch();
  return true;
}

bool Mesh::SetTriangles(std::vector<int> triangles) {
  if (!Readable("triangles")) return false;
  if (!Check(triangles.size() % 3 == 0, "Mesh '" + GetName() + "': the triangle list length " +
                                            std::to_string(triangles.size()) + " is not a multiple of 3"))
    return false;
  // The message is made only for the index at fault: a mesh of many triangles is checked often.
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    int i = triangles[k];
    if (i >= 0 && i < VertexCount()) continue;
    Check(false, "Mesh '" + GetName() + "': triangle index " + std::to_string(i) + " at " + std::to_string(k) +
                     " is out of range (vertices: " + std::to_string(VertexCount()) + ")");
    return false;
  }
  data_.triangles = std::move(triangles);
  // The old ends describe the list just replaced. SetSubmeshes depends on this order and stores
  // its own ends after this call.
  data_.submesh_ends.clear();
  RecalculateBounds();
  Touch();
  return true;
}

// Joins the parts into one list and remembers where each ends: parts of 6 and 3 indices give ends
// 6 and 9. Indices count from the start of the mesh's vertices, not per part. A single part stores
// no ends, since an empty list already means one submesh.
bool Mesh::SetSubmeshes(const std::vector<std::vector<int>>& submeshes) {
  std::vector<int> all, ends;
  for (const std::vector<int>& part : submeshes) {
    if (!Check(part.size() % 3 == 0, "Mesh '" + GetName() + "': submesh " + std::to_string(ends.size()) +
                                         " has " + std::to_string(part.size()) + " indices, not a multiple of 3"))
      return false;
    all.insert(all.end(), part.begin(), part.end());
    ends.push_back(static_cast<int>(all.size()));
  }
  if (!SetTriangles(std::move(all))) return false;
  if (ends.size() > 1) data_.submesh_ends = std::move(ends);
  return true;
}

void Mesh::RecalculateNormals() {
  if (!Readable("normals")) return;
  std::vector<Vec3> normals(data_.vertices.size(), Vec3(0.0f));
  const auto& v = data_.vertices;
  const auto& t = data_.triangles;
  for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
    // The cross product's length is twice the area, which weights the sum.
    Vec3 n = Cross(v[t[k + 1]] - v[t[k]], v[t[k + 2]] - v[t[k]]);
    // Triangles that share a vertex index blend their normals there; a hard edge needs separate
    // vertices at the same position.
    for (int j = 0; j < 3; ++j) normals[t[k + j]] += n;
  }
  for (Vec3& n : normals) n = Normalize(n);
  data_.normals = std::move(normals);
  Touch();
}

void Mesh::RecalculateBounds() {
  if (data_.vertices.empty()) {
    bounds_ = Bounds{};
    return;
  }
  // Starts from a real vertex, not zero: a mesh spanning x 5 to 7 would otherwise get bounds from
  // 0 to 7.
  Vec3 lo = data_.vertices[0], hi = data_.vertices[0];
  for (const Vec3& p : data_.vertices) {
    lo = Min(lo, p);
    hi = Max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

Mesh* Mesh::Combine(Runtime& rt, const std::vector<CombineInstance>& parts, std::string name) {
  MeshData out;
  bool any_uv = false, any_colors = false;
  for (const CombineInstance& part : parts)
    if (part.mesh) {
      any_uv |= !part.mesh->data_.uv.empty();
      any_colors |= !part.mesh->data_.colors.empty();
    }
  bool all_normals = true;
  for (const CombineInstance& part : parts) {
    if (!part.mesh) continue;
    const MeshData& d = part.mesh->data_;
    const int base = static_cast<int>(out.vertices.size());
    // Under uneven scaling the plain matrix would tilt normals off their surfaces; the inverse
    // transpose keeps them perpendicular.
    const Mat4 normal_matrix = Transpose(Inverse(part.transform));
    for (std::size_t i = 0; i < d.vertices.size(); ++i) {
      out.vertices.push_back(MultiplyPoint3x4(part.transform, d.vertices[i]));
      // Filled in for parts without uv so the entries stay level with the vertices; the array is
      // dropped below if no part had any.
      out.uv.push_back(d.uv.empty() ? Vec2(0.0f) : d.uv[i]);
      out.colors.push_back(d.colors.empty() ? Color::kWhite : d.colors[i]);
      out.normals.push_back(d.normals.empty() ? Vec3(0.0f) : Normalize(MultiplyVector(normal_matrix, d.normals[i])));
    }
    all_normals &= d.normals.size() == d.vertices.size();
    const bool mirrored = glm::determinant(glm::mat3(part.transform)) < 0.0f;
    for (std::size_t k = 0; k + 2 < d.triangles.size(); k += 3) {
      // Indices move up by the vertices already merged. With base 4, triangle 0 1 2 becomes 4 5 6,
      // or 4 6 5 when mirrored, since mirroring reverses the winding.
      out.triangles.push_back(base + d.triangles[k]);
      out.triangles.push_back(base + d.triangles[k + (mirrored ? 2 : 1)]);
      out.triangles.push_back(base + d.triangles[k + (mirrored ? 1 : 2)]);
    }
  }
  if (!any_uv) out.uv.clear();
  if (!any_colors) out.colors.clear();
  Mesh* mesh = Create(rt, std::move(name));
  mesh->data_ = std::move(out);
  // One part without normals is enough to have them recomputed for the whole mesh, replacing those
  // the other parts brought.
  if (!all_normals) mesh->RecalculateNormals();
  mesh->RecalculateBounds();
  return mesh;
}

}  // namespace eng
