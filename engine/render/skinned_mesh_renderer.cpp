/*
 * Poses a mesh by its bones. SkinToWorld blends the bone matrices and leaves the vertices in world
 * space; it returns false when there are no weights or the counts disagree, and callers then use
 * the unposed mesh. GetRenderGeometry hands out the posed result, while BakeMesh brings it back
 * into the object's own space. SkinToWorld dereferences the mesh unchecked, so both callers test
 * it first.
 */
#include "engine/render/skinned_mesh_renderer.h"

#include <string>

#include "engine/core/check.h"
#include "engine/math/matrix.h"
#include "engine/math/vector.h"

namespace eng {

void SkinnedMeshRenderer::Describe(TypeBuilder<SkinnedMeshRenderer>& b) {
  b.Field("bones", &SkinnedMeshRenderer::bones).Field("rootBone", &SkinnedMeshRenderer::root_bone);
}

bool SkinnedMeshRenderer::SkinToWorld(MeshGeometry& out) const {
  const MeshGeometry& mesh = *mesh_;
  if (bone_weights.empty()) return false;
  if (!Check(bone_weights.size() == mesh.vertices.size(),
             "SkinnedMeshRenderer \"" + GetName() + "\": " + std::to_string(bone_weights.size()) +
                 " bone weights for " + std::to_string(mesh.vertices.size()) +
                 " vertices; drawn unskinned") ||
      !Check(bind_poses.size() == bones.size(),
             "SkinnedMeshRenderer \"" + GetName() + "\": " + std::to_string(bones.size()) +
                 " bones but " + std::to_string(bind_poses.size()) +
                 " bind poses; drawn unskinned")) {
    return false;
  }
  std::vector<Mat4> skin(bones.size(), Mat4(1.0f));
  std::vector<bool> alive(bones.size(), false);
  for (std::size_t b = 0; b < bones.size(); ++b) {
    if (const Object* bone = bones[b].Get()) {
      // The bind pose acts first, taking the vertex into the bone's space; the bone's present
      // transform then carries it into the world.
      skin[b] = bone->GetTransform().LocalToWorldMatrix() * bind_poses[b];
      alive[b] = true;
    }
  }
  const Mat4 rigid = GetTransform().LocalToWorldMatrix();
  out.vertices.resize(mesh.vertices.size());
  out.normals.resize(mesh.normals.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    Mat4 blended(0.0f);
    float total = 0.0f;
    const BoneWeight& w = bone_weights[i];
    for (int k = 0; k < 4; ++k) {
      const auto bone = static_cast<std::size_t>(w.bone[static_cast<std::size_t>(k)]);
      const float weight = w.weight[static_cast<std::size_t>(k)];
      // Written as a negation so that a NaN weight is skipped as well.
      if (!(weight > 0.0f) || bone >= skin.size() || !alive[bone]) continue;
      blended += skin[bone] * weight;
      total += weight;
    }
    // Dividing by the weight actually used makes up for skipped bones: 0.5 and 0.25 total 0.75, so
    // the sum is scaled by about 1.333. With no usable bone the vertex follows the object's
    // transform.
    const Mat4 m = total > 0.0f ? blended * (1.0f / total) : rigid;
    out.vertices[i] = Vec3(m * Vec4(mesh.vertices[i], 1.0f));
    if (i < mesh.normals.size()) out.normals[i] = Normalize(Vec3(m * Vec4(mesh.normals[i], 0.0f)));
  }
  out.uv = mesh.uv;
  out.colors = mesh.colors;
  out.triangles = mesh.triangles;
  out.submesh_ends = mesh.submesh_ends;
  return true;
}

bool SkinnedMeshRenderer::BakeMesh(MeshGeometry& out) const {
  if (!mesh_) return false;
  MeshGeometry posed;
  if (!SkinToWorld(posed)) {
    out = *mesh_;
    return true;
  }
  const Mat4 to_local = GetTransform().WorldToLocalMatrix();
  // Normals need the inverse transpose of the matrix used on points; the inverse of world-to-local
  // is local-to-world, so transposing that is enough.
  const Mat4 normal_to_local = Transpose(GetTransform().LocalToWorldMatrix());
  for (Vec3& v : posed.vertices) v = Vec3(to_local * Vec4(v, 1.0f));
  for (Vec3& n : posed.normals) n = Normalize(Vec3(normal_to_local * Vec4(n, 0.0f)));
  out = std::move(posed);
  return true;
}

bool SkinnedMeshRenderer::GetRenderGeometry(RenderGeometry& out) {
  if (!mesh_) return false;
  out.cull = CullMode::Back;
  if (SkinToWorld(skinned_)) {
    out.mesh = &skinned_;
    // The vertices are already in world space, so the object's transform would move them twice.
    // The mesh pointer refers to skinned_, which the next call overwrites.
    out.local_to_world = Mat4(1.0f);
  } else {
    out.mesh = mesh_.get();
    out.local_to_world = GetTransform().LocalToWorldMatrix();
  }
  return true;
}

}  // namespace eng
