#include "engine/render/mesh_filter.h"

namespace eng {

Mesh* MeshFilter::GetMesh() {
  Mesh* shared = shared_.Get();
  if (Mesh* own = instance_.Get(); own && own == shared) return own;
  Mesh* own = shared ? shared->Copy(GetRuntime(), shared->GetName() + " Instance") : Mesh::Create(GetRuntime());
  shared_ = own;
  instance_ = own;
  return own;
}

void MeshFilter::SetMesh(Mesh* mesh) {
  shared_ = mesh;
  instance_ = mesh;
}

void RegisterMeshTypes(TypeRegistry& types) { types.Add<MeshFilter>(); }

}  // namespace eng
