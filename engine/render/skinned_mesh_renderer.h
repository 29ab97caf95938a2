#pragma once
// Skinned mesh renderers: a mesh deformed by a list of bones (objects whose transforms the
// animation moves). Each vertex follows up to four bones by weight through their bind poses;
// a mesh without weights follows the renderer's own transform as a plain mesh would.

#include <array>
#include <memory>
#include <vector>

#include "engine/math/bounds.h"
#include "engine/render/renderer.h"

namespace eng {

struct BoneWeight {
  std::array<int, 4> bone{0, 0, 0, 0};  // indices into the renderer's bones
  std::array<float, 4> weight{0.0f, 0.0f, 0.0f, 0.0f};
};

class SkinnedMeshRenderer : public Renderer {
  ENG_COMPONENT(SkinnedMeshRenderer, Renderer)
 public:
  static void Describe(TypeBuilder<SkinnedMeshRenderer>& b);

  // The mesh it deforms, shared with whoever else holds it.
  void SetSharedMesh(std::shared_ptr<const MeshGeometry> mesh) { mesh_ = std::move(mesh); }
  const std::shared_ptr<const MeshGeometry>& SharedMesh() const { return mesh_; }

  std::vector<Ref<Object>> bones;
  Ref<Object> root_bone;
  Bounds local_bounds;
  // One per vertex of the mesh, or none at all. Weights of a vertex are normalised; a bone
  // that is gone or out of range drops out of it.
  std::vector<BoneWeight> bone_weights;
  // One per bone: from mesh space to the bone's space in the bind pose.
  std::vector<Mat4> bind_poses;

  // The current pose in the renderer's local space (its whole transform undone, so that a
  // mesh collider on the renderer's object meets the surface where it is drawn): skinned
  // vertices and normals, the other arrays as they are. False (out untouched) without a mesh.
  bool BakeMesh(MeshGeometry& out) const;

  bool GetRenderGeometry(RenderGeometry& out) override;

 private:
  // The pose in world space; false when the mesh is drawn rigidly instead.
  bool SkinToWorld(MeshGeometry& out) const;

  std::shared_ptr<const MeshGeometry> mesh_;
  MeshGeometry skinned_;  // the last pose drawn
};

}  // namespace eng
