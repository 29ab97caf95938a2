/*
 * Finds the nails of the hand model by name, shows one shape per finger and keeps the nails'
 * colliders in step with the hand's pose. Init must come first: it sets the shared root that the
 * lookups start from and puts a paint canvas on each nail found, which ShowFinger's elements then
 * pick up. Lookups go from root to hand model to finger to shape; a missing object is logged and
 * returned as null, and callers skip it.
 */
#include "scenes/makeover/fingernail_manager.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/utils/yx_utils.h"
#include "toolkit/paint/zd_canvas.h"

eng::Ref<eng::Object> FingernailManager::mFingerRoot;

namespace {
std::string gOwner = "P003";
std::vector<std::string> gReported;
constexpr std::string_view kPoseSuffix = " pose";

// A new mesh of the nail as it is drawn now: a skinned nail in its current pose, a rigid one
// (drawn from its mesh filter) as it is.
eng::Mesh* PoseOf(eng::Runtime& rt, const eng::Object& nail) {
  // BakeMesh fills plain geometry from the skin's current pose, so the result doesn't follow later
  // movement; a new pose needs a new bake.
  if (auto* skin = nail.GetComponent<eng::SkinnedMeshRenderer>()) {
    eng::MeshGeometry pose;
    if (!skin->BakeMesh(pose)) return nullptr;
    eng::Mesh* baked = eng::Mesh::Create(rt, nail.GetName() + std::string(kPoseSuffix));
    baked->SetVertices(std::move(pose.vertices));
    if (!pose.uv.empty()) baked->SetUv(std::move(pose.uv));
    if (!pose.normals.empty()) baked->SetNormals(std::move(pose.normals));
    baked->SetTriangles(std::move(pose.triangles));
    return baked;
  }
  auto* filter = nail.GetComponent<eng::MeshFilter>();
  const eng::Mesh* shared = filter ? filter->SharedMesh() : nullptr;
  return shared ? shared->Copy(rt, nail.GetName() + std::string(kPoseSuffix)) : nullptr;
}

// Tells meshes made by PoseOf from the model's own by the name's ending: "shape_01 pose" matches,
// "shape_01" doesn't. RefreshMeshCollider destroys what matches, so no other mesh given to a
// nail's collider may have a name that ends this way. The size check keeps the subtraction from
// wrapping on short names.
bool IsPose(const eng::Mesh* mesh) {
  const std::string& name = mesh->GetName();
  return name.size() >= kPoseSuffix.size() && name.compare(name.size() - kPoseSuffix.size(), kPoseSuffix.size(), kPoseSuffix) == 0;
}
}  // namespace

void FingernailManager::Missing(const std::string& what) {
  if (std::find(gReported.begin(), gReported.end(), what) != gReported.end()) return;
  gReported.push_back(what);
  eng::LogError(gOwner + ": no " + what);
}

// Shape names count from one and finger names from zero: shape 0 is "shape_01", finger 0 is "A_0".
std::string FingernailManager::ShapeName(int shape) { return "shape_0" + std::to_string(shape + 1); }
std::string FingernailManager::FingerName(int finger) { return "A_" + std::to_string(finger); }

void FingernailManager::Init(eng::Object* root, const std::string& owner) {
  gOwner = owner;
  // Forgets earlier reports, so that what a new hand lacks is logged again, under the new owner.
  gReported.clear();
  mFingerRoot = eng::Ref<eng::Object>(root);
  if (!root) {
    Missing("hand");
    return;
  }
  for (int i = 0; i < kFingers; ++i)
    for (int j = 0; j < kShapes; ++j)
      if (eng::Object* mesh = ShapeMesh(i, j)) mesh->GetOrAddComponent<ZdCanvas>();
}

eng::Object* FingernailManager::FingerGroup(int finger) {
  eng::Object* root = mFingerRoot.Get();
  if (!root || finger < 0 || finger >= kFingers) return nullptr;
  eng::Object* model = root->FindChild(kHandModel);
  if (!model) {
    Missing("\"" + root->GetName() + "/" + kHandModel + "\"");
    return nullptr;
  }
  eng::Object* group = model->FindChild(FingerName(finger));
  if (!group) Missing("\"" + std::string(kHandModel) + "/" + FingerName(finger) + "\"");
  return group;
}

eng::Object* FingernailManager::ShapeMesh(int finger, int shape) {
  eng::Object* group = FingerGroup(finger);
  if (!group || shape < 0 || shape >= kShapes) return nullptr;
  eng::Object* mesh = group->FindChild(ShapeName(shape));
  if (!mesh) Missing("\"" + std::string(kHandModel) + "/" + FingerName(finger) + "/" + ShapeName(shape) + "\"");
  return mesh;
}

eng::Object* FingernailManager::Below(const std::string& name) {
  eng::Object* root = mFingerRoot.Get();
  eng::Object* found = root ? YxUtils::FindGameObjectByNameInAllChildren(root, name) : nullptr;
  if (root && !found) Missing("\"" + name + "\" under \"" + root->GetName() + "\"");
  return found;
}

// Activates the chosen shape and hides the finger's others. ShowFinger(2, 1) shows "A_2/shape_02"
// with anchor "finger_2" and ring place "Dummy003". A shape that is out of range or missing leaves
// the finger with no nail shown and gives no element.
std::optional<FingernailElement> FingernailManager::ShowFinger(int type, int shape) {
  eng::Object* group = FingerGroup(type);
  if (!group) return std::nullopt;
  eng::Object* shown = nullptr;
  for (int i = 0; i < kShapes; ++i) {
    eng::Object* mesh = ShapeMesh(type, i);
    if (!mesh) continue;
    mesh->SetActive(i == shape);
    if (i == shape) shown = mesh;
  }
  if (!shown) return std::nullopt;
  FingernailElement element(shown, static_cast<E_FingernailType>(type), static_cast<E_FingernailShape>(shape),
                            Below("finger_" + std::to_string(type)));
  element.RingBindObject = eng::Ref<eng::Object>(Below("Dummy00" + std::to_string(type + 1)));
  return element;
}

void FingernailManager::RefreshMeshCollider() {
  eng::Object* root = mFingerRoot.Get();
  if (!root) return;
  for (int i = 0; i < kFingers; ++i) {
    for (int j = 0; j < kShapes; ++j) {
      eng::Object* mesh = ShapeMesh(i, j);
      auto* collider = mesh ? mesh->GetComponent<eng::MeshCollider>() : nullptr;
      if (!collider) continue;
      eng::Mesh* baked = PoseOf(root->GetRuntime(), *mesh);
      // When no pose can be made, the collider keeps the mesh it has.
      if (!baked) continue;
      // The pose of an earlier refresh is this collider's alone: it goes.
      eng::Mesh* old = collider->SharedMesh();
      collider->SetSharedMesh(baked);
      // Destroyed only after the new mesh is set, so the collider doesn't refer to a destroyed
      // one. The model's own mesh, found here on the first refresh, fails IsPose and is kept.
      if (old && IsPose(old)) root->GetRuntime().DestroyImmediate(old);
    }
  }
}
