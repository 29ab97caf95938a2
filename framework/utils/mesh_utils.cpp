/*
 * Works on whole object trees: measures their world box, merges their mesh colliders, and sets
 * layers or shaders on their renderers. The bounds and shader functions recurse through Children
 * themselves, while the collider and layer functions take a flat component list of the active
 * subtree. Boxes pass through ToWorld one object at a time before they are joined.
 */
#include "framework/utils/mesh_utils.h"

#include <limits>
#include <string>
#include <vector>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/app/framework_runtime.h"

namespace {

// The box `local` in `frame`'s space, seen in world space.
eng::Bounds ToWorld(const eng::Bounds& local, const eng::Transform& frame) {
  const eng::Mat4 m = frame.LocalToWorldMatrix();
  // Starts inside out, so the first corner replaces both limits.
  eng::Vec3 lo(std::numeric_limits<float>::max());
  eng::Vec3 hi(-std::numeric_limits<float>::max());
  for (int corner = 0; corner < 8; ++corner) {
    // Each of the three low bits of corner picks a side on one axis: corner 5 (binary 101) gives
    // (1, -1, 1).
    const eng::Vec3 sign((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
    // The fourth component 1 makes the matrix's translation apply to the corner.
    const eng::Vec3 p = eng::Vec3(m * eng::Vec4(local.center + local.extents * sign, 1.0f));
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return eng::Bounds::FromMinMax(lo, hi);
}

}  // namespace

eng::Bounds YxUtilsMeshes::CalcGamaObjectBoundsInWorld(eng::Object* go) {
  if (!go || !go->ActiveInHierarchy()) return eng::Bounds();
  eng::Bounds local;
  const eng::Transform* frame = &go->GetTransform();
  if (auto* filter = go->GetComponent<eng::MeshFilter>(); filter && filter->SharedMesh()) {
    eng::Mesh* mesh = filter->SharedMesh();
    // Recomputes the bounds on the shared mesh itself, so the new box is seen by its other users
    // too.
    mesh->RecalculateBounds();
    local = mesh->GetBounds();
  } else if (auto* skin = go->GetComponent<eng::SkinnedMeshRenderer>(); skin && skin->root_bone) {
    local = skin->local_bounds;
    // The skin's box is expressed relative to the root bone, so the bone's frame replaces the
    // object's.
    frame = &skin->root_bone->GetTransform();
  }
  eng::Bounds world = ToWorld(local, *frame);
  for (eng::Object* child : go->Children()) world.Encapsulate(CalcGamaObjectBoundsInWorld(child));
  return world;
}

eng::MeshCollider* YxUtilsMeshes::CombineMeshCollidersToTarget(eng::Object* target, bool destroyRigidbody) {
  if (!eng::Check(target != nullptr, "YxUtils.CombineMeshCollidersToTarget: no target")) return nullptr;
  eng::Runtime& rt = target->GetRuntime();
  // Takes world space into target's space. For unrotated, unscaled objects, a collider at x = 5
  // under a target at x = 2 lands at x = 3.
  const eng::Mat4 to_target = target->GetTransform().WorldToLocalMatrix();
  std::vector<eng::CombineInstance> parts;
  for (eng::MeshCollider* collider : target->GetComponentsInChildren<eng::MeshCollider>(false)) {
    // A collider without a mesh adds nothing, but still goes.
    if (const eng::Mesh* mesh = collider->SharedMesh())
      parts.push_back({mesh, to_target * collider->GetTransform().LocalToWorldMatrix()});
    eng::Object& holder = collider->GetObject();
    rt.Destroy(collider);
    if (destroyRigidbody)
      if (auto* body = holder.GetComponent<eng::Rigidbody>()) rt.Destroy(body);
  }
  // Added only after the loop, so the new collider is not among those collected and destroyed.
  auto* combined = target->AddComponent<eng::MeshCollider>();
  combined->SetSharedMesh(eng::Mesh::Combine(rt, parts));
  return combined;
}

void YxUtilsMeshes::SetAllRenderersLayer(eng::Object* go, std::string_view layerName) {
  if (!go) return;
  const int layer = go->GetRuntime().Layers().IndexOf(layerName);
  // Stops here before any object is touched, since a negative index is no layer.
  if (!eng::Check(layer >= 0, "YxUtils.SetAllRenderersLayer: no layer is named \"" + std::string(layerName) + "\""))
    return;
  for (eng::Renderer* r : go->GetComponentsInChildren<eng::Renderer>(false)) r->GetObject().SetLayer(layer);
}

void YxUtilsMeshes::SetShader(eng::Object* go, const eng::Shader2D* shader) {
  if (!go || !shader) return;
  if (auto* r = go->GetComponent<eng::Renderer>(); r && r->SharedMaterial())
    if (eng::Material* own = r->GetMaterial()) own->SetShader(shader);
  // Walks a copy of the child list, so a change to the list during the recursion cannot upset the
  // loop. Inactive children are visited as well.
  for (eng::Object* child : std::vector<eng::Object*>(go->Children())) SetShader(child, shader);
}
