/*
 * Gives a mesh filter its own copy of the shared mesh on demand, and registers the component.
 */
#include "engine/render/mesh_filter.h"

namespace eng {

void MeshFilter::Describe(TypeBuilder<MeshFilter>& b) { b.Field("sharedMesh", &MeshFilter::content_mesh_); }

Mesh* MeshFilter::GetMesh() {
  Mesh* shared = SharedMesh();
  // Setting another shared mesh after the copy makes these differ, so a fresh copy follows.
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
