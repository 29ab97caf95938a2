// Meshes described in content files.

#include <string_view>

#include "engine/core/runtime.h"
#include "engine/render/mesh.h"

namespace eng {
namespace {

using nlohmann::json;

// Entries of `out` past the array's length keep what the caller put there, which is how defaults
// survive. `out` must have room for max_n floats.
bool ReadFloats(const json& j, float* out, std::size_t min_n, std::size_t max_n) {
  if (!j.is_array() || j.size() < min_n || j.size() > max_n) return false;
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return false;
    out[i] = j[i].get<float>();
  }
  return true;
}

// Reads an array of small float arrays into `out` with `convert`.
template <class T, class F>
bool ReadArray(const json& j, const char* key, std::size_t min_n, std::size_t max_n, std::vector<T>& out,
               std::string& error, F convert) {
  // Every array is optional: an absent key succeeds and leaves `out` empty. The test also has to
  // come first because operator[] on a const json needs the key to exist.
  if (!j.contains(key)) return true;
  const json& a = j[key];
  if (!a.is_array()) return error = std::string("\"") + key + "\": expected an array", false;
  out.reserve(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The last 1 is the alpha of a colour given with three numbers: [1, 0, 0] becomes (1, 0, 0,
    // 1).
    float f[4] = {0, 0, 0, 1};
    if (!ReadFloats(a[i], f, min_n, max_n)) {
      error = std::string("\"") + key + "\"[" + std::to_string(i) + "]: expected an array of " +
              std::to_string(min_n) + (min_n == max_n ? "" : " or " + std::to_string(max_n)) + " numbers";
      return false;
    }
    out.push_back(convert(f));
  }
  return true;
}

bool ReadFlag(const json& j, const char* key, bool& out, std::string& error) {
  // An absent flag leaves `out` at the caller's default.
  if (!j.contains(key)) return true;
  if (!j[key].is_boolean()) return error = std::string("\"") + key + "\": expected true or false", false;
  out = j[key].get<bool>();
  return true;
}

// Rejecting unknown keys turns a misspelt one, such as "normal", into an error instead of a
// silently missing array.
bool CheckKeys(const json& j, std::string& error) {
  static constexpr std::string_view kKeys[] = {"primitive", "vertices", "triangles", "uv",
                                               "normals",   "colors",   "readable",  "dynamic"};
  for (const auto& [key, value] : j.items()) {
    bool known = false;
    for (std::string_view k : kKeys) known |= key == k;
    if (!known) return error = "unknown key \"" + key + "\"", false;
  }
  return true;
}

bool ReadData(const json& j, MeshData& d, std::string& error) {
  // The || chain stops at the first array that fails, so `error` describes that one.
  if (!ReadArray(j, "vertices", 3, 3, d.vertices, error, [](const float* f) { return Vec3(f[0], f[1], f[2]); }) ||
      !ReadArray(j, "uv", 2, 2, d.uv, error, [](const float* f) { return Vec2(f[0], f[1]); }) ||
      !ReadArray(j, "normals", 3, 3, d.normals, error, [](const float* f) { return Vec3(f[0], f[1], f[2]); }) ||
      !ReadArray(j, "colors", 3, 4, d.colors, error, [](const float* f) { return Color(f[0], f[1], f[2], f[3]); }))
    return false;
  const std::size_t n = d.vertices.size();
  const std::pair<const char*, std::size_t> per_vertex[] = {
      {"uv", d.uv.size()}, {"normals", d.normals.size()}, {"colors", d.colors.size()}};
  // An empty array counts as not given. Otherwise the lengths must match: 3 uv entries for 4
  // vertices are refused.
  for (const auto& [key, size] : per_vertex)
    if (size != 0 && size != n)
      return error = std::string("\"") + key + "\": " + std::to_string(size) + " entries for " + std::to_string(n) +
                     " vertices",
             false;
  if (j.contains("triangles")) {
    const json& t = j["triangles"];
    if (!t.is_array() || t.size() % 3 != 0)
      return error = "\"triangles\": expected an array of vertex indices, three per triangle", false;
    for (std::size_t i = 0; i < t.size(); ++i) {
      // The range is checked as long long, before the narrowing to int below. With 4 vertices, 3
      // passes and 4 fails; with none, every index fails.
      if (!t[i].is_number_integer() || t[i].get<long long>() < 0 || t[i].get<long long>() >= static_cast<long long>(n))
        return error = "\"triangles\"[" + std::to_string(i) + "]: expected a vertex index below " + std::to_string(n),
               false;
      d.triangles.push_back(t[i].get<int>());
    }
  }
  return true;
}

}  // namespace

// Returns null with `error` set on bad input. Each check runs before a mesh is created, so a
// refused description leaves nothing behind in the runtime's store.
Mesh* Mesh::FromJson(Runtime& rt, const nlohmann::json& j, std::string name, std::string& error) {
  if (!j.is_object()) return error = "a mesh must be a JSON object", nullptr;
  if (!CheckKeys(j, error)) return nullptr;
  bool readable = true, dynamic = false;
  if (!ReadFlag(j, "readable", readable, error) || !ReadFlag(j, "dynamic", dynamic, error)) return nullptr;

  Mesh* mesh = nullptr;
  if (j.contains("primitive")) {
    PrimitiveType type;
    // The type test must come first, since get<std::string>() throws on a value that is not a
    // string.
    if (!j["primitive"].is_string() || !PrimitiveFromName(j["primitive"].get<std::string>(), type))
      return error = "\"primitive\": expected \"Quad\", \"Box\", \"Sphere\" or \"Cylinder\"", nullptr;
    for (const char* key : {"vertices", "triangles", "uv", "normals", "colors"})
      if (j.contains(key)) return error = std::string("\"") + key + "\" cannot be given with \"primitive\"", nullptr;
    mesh = CreatePrimitive(rt, type);
    mesh->SetName(std::move(name));
  } else {
    MeshData d;
    if (!ReadData(j, d, error)) return nullptr;
    mesh = Create(rt, std::move(name));
    // Noted before the move below, which empties d.normals.
    const bool has_normals = !d.normals.empty();
    // Assigned directly rather than through the setters, as ReadData has already checked lengths
    // and indices.
    mesh->data_ = std::move(d);
    if (!has_normals) mesh->RecalculateNormals();
    mesh->RecalculateBounds();
  }
  // Both branches meet here, so the flags apply to primitives too.
  mesh->readable_ = readable;
  mesh->dynamic_ = dynamic;
  return mesh;
}

}  // namespace eng
