#pragma once
// Holds the mesh an object shows. `SharedMesh` may be shared with other objects (changing
// it changes them all); `GetMesh` gives the filter its own instance, copied from the
// shared mesh on first access and kept from then on.

#include "engine/core/runtime.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_geometry.h"
#include "engine/res/asset_field.h"

namespace eng {

class MeshFilter : public Component, public MeshSource {
  ENG_COMPONENT(MeshFilter, Component)
 public:
  // Content names the shared mesh by resource path: "sharedMesh": "Entities/Meshes/quad".
  static void Describe(TypeBuilder<MeshFilter>& b);

  // What a mesh renderer on the same object draws: the shared mesh's arrays.
  const MeshGeometry* RenderGeometry() const override {
    const Mesh* mesh = SharedMesh();
    return mesh ? &mesh->Data() : nullptr;
  }
  Mesh* SharedMesh() const { return shared_ ? shared_.Get() : content_mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { shared_ = mesh; }
  // The filter's own mesh: a copy ("<name> Instance") of the shared mesh made on first
  // access, which then becomes the shared mesh too. Without a shared mesh an empty
  // instance is made.
  Mesh* GetMesh();
  // Sets both the shared mesh and the instance (so GetMesh returns it unchanged).
  void SetMesh(Mesh* mesh);

 private:
  Ref<Mesh> shared_;
  Ref<Mesh> instance_;
  AssetRef<Mesh> content_mesh_;  // the one content gave, until code sets another
};

// Registers MeshFilter by name.
void RegisterMeshTypes(TypeRegistry& types);

}  // namespace eng
