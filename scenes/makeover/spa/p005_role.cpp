/*
 * Gives the prince mesh colliders that match his current pose, and handles his skin, animator
 * parameters and turn back to the start angle. The collider methods look a part up by name, bake
 * its geometry into a new mesh and hand that to a MeshCollider; a bake is a snapshot, so it must
 * be repeated after the pose changes. EnablePartCollider creates a separate holder object, which
 * UpdatePartColliderMesh can refill and RemovePartCollider destroys, while RefreshMeshCollider
 * works on the named object itself.
 */
#include "scenes/makeover/spa/p005_role.h"

#include "characters/animation/animator_state_watcher.h"
#include "characters/roles/dress_assets.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/tween/tween_manager.h"
#include "framework/storage/game_progress_data.h"

namespace {
// Widens a part's collider by a fifth in local x and z and keeps its height: a vertex at (0.5, 1,
// 0) lands at (0.6, 1, 0).
constexpr eng::Vec3 kPartColliderScale{1.2f, 1.0f, 1.2f};
}

void P005Role::OnStart() {
  // Holders made before this runs are switched off too, until a later update enables them again.
  // Colliders on inactive objects keep their state.
  GetObject().VisitSubtree([](eng::Object* o) {
    if (!o->ActiveInHierarchy()) return;
    for (eng::Collider* c : o->GetComponents<eng::Collider>()) c->SetEnabled(false);
  });
  mAnimator = eng::Ref<eng::Animator>(GetObject().GetComponent<eng::Animator>());
  if (!mAnimator) eng::LogError("P005: no animator on \"prince\"");
  mAnimatorStateMachine = eng::Ref<AnimatorStateWatcher>(GetObject().AddComponent<AnimatorStateWatcher>());
}

eng::Object* P005Role::Part(const std::string& name) const {
  eng::Object* part = GetObject().FindDescendant(name);
  if (!part) eng::LogError("P005: no \"prince/.../" + name + "\"");
  return part;
}

eng::Object* P005Role::BakeSource(eng::Object* part) const {
  if (!part) return nullptr;
  if (auto* skinned = part->GetComponentInChildren<eng::SkinnedMeshRenderer>(true)) return &skinned->GetObject();
  if (auto* filter = part->GetComponentInChildren<eng::MeshFilter>(true)) return &filter->GetObject();
  eng::LogError("P005: \"" + part->GetName() + "\" has no mesh to bake");
  return nullptr;
}

// Returns null for a null source, a failed pose bake or an object without a mesh; callers then
// leave their collider as it was.
eng::Mesh* P005Role::Bake(eng::Object* source) {
  if (!source) return nullptr;
  eng::Mesh* mesh = nullptr;
  if (auto* skinned = source->GetComponent<eng::SkinnedMeshRenderer>()) {
    eng::MeshGeometry pose;
    if (!skinned->BakeMesh(pose)) return nullptr;
    mesh = eng::Mesh::Create(GetRuntime(), source->GetName() + " (baked)");
    mesh->SetVertices(pose.vertices);
    mesh->SetUv(pose.uv);
    mesh->SetTriangles(pose.triangles);
  } else if (auto* filter = source->GetComponent<eng::MeshFilter>(); filter && filter->SharedMesh()) {
    mesh = filter->SharedMesh()->Copy(GetRuntime(), source->GetName() + " (baked)");
  }
  // Holds just the latest bake, whichever part it came from, and a failed bake keeps the previous
  // one.
  if (mesh) bakeMesh = eng::Ref<eng::Mesh>(mesh);
  return mesh;
}

void P005Role::EnablePartCollider(const std::string& partName) {
  eng::Object* source = BakeSource(Part(partName));
  eng::Mesh* mesh = Bake(source);
  if (!mesh) return;
  eng::Object* holder = GetRuntime().CreateObject(partName + kColliderSuffix);
  // Parented to the mesh's own object with no offset or turn, so the baked vertices line up with
  // what is drawn, apart from the widening.
  holder->SetParent(source, false);
  holder->SetLayer(source->Layer());
  eng::Transform& t = holder->GetTransform();
  t.SetLocalPosition(eng::Vec3(0.0f));
  t.SetLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(kPartColliderScale);
  holder->AddComponent<eng::MeshCollider>()->SetSharedMesh(mesh);
}

// Creates no collider: unless one already exists at or below the source, for example from
// EnablePartCollider, the new bake goes unused.
void P005Role::UpdatePartColliderMesh(const std::string& partName) {
  eng::Object* source = BakeSource(Part(partName));
  eng::Mesh* mesh = Bake(source);
  auto* collider = source ? source->GetComponentInChildren<eng::MeshCollider>(true) : nullptr;
  if (!mesh || !collider) return;
  collider->SetSharedMesh(mesh);
  collider->SetEnabled(true);
}

void P005Role::RefreshMeshCollider(const std::string& name) {
  eng::Object* obj = Part(name);
  if (!obj) return;
  // Bakes the object itself without searching its children as BakeSource does, so the renderer or
  // mesh filter must sit on the named object.
  eng::Mesh* mesh = Bake(obj);
  if (!mesh) return;
  eng::MeshCollider* collider = obj->GetComponent<eng::MeshCollider>();
  if (!collider) collider = obj->AddComponent<eng::MeshCollider>();
  collider->SetSharedMesh(mesh);
  collider->SetEnabled(true);
}

void P005Role::RemovePartCollider(const std::string& partName) {
  // Searches directly instead of through Part, so removing a collider that was never made logs no
  // error.
  if (eng::Object* holder = GetObject().FindDescendant(partName + kColliderSuffix)) GetRuntime().Destroy(holder);
}

void P005Role::ChangeSkin(int index) {
  const std::string n = std::to_string(index);
  eng::Object* body = Part("prince");
  eng::Renderer* r = body ? body->GetComponent<eng::Renderer>() : nullptr;
  // The index is appended as it is: 3 loads "prince_01_d_03" and saves "Skin_M03". The save below
  // happens even when the body has no material to change.
  if (eng::Material* m = r ? r->GetMaterial() : nullptr) m->SetTexture("_MainTex", dress_assets::LoadTexture(kSkinTexture + n));
  GameProgressData::Instance().SetDress(kRoleKey, kSkinSlot, std::string(kSkinSlot) + "0" + n);
}

void P005Role::SetAnimatorByParam(const std::string& name, bool value) {
  if (eng::Animator* a = mAnimator.Get()) a->SetBool(name, value);
}

void P005Role::SetAnimatorByParam(const std::string& name, float value) {
  if (eng::Animator* a = mAnimator.Get()) a->SetFloat(name, value);
}

void P005Role::ResetLookAt() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // A turn still under way would otherwise fight the tween back.
  tweens.Kill(&GetObject(), eng::TweenMatch::Target);
  mRoleAngle = mOrginAngle;
  tweens.Rotate(&GetObject(), eng::Vec3(0.0f, mOrginAngle, 0.0f), 0.6f);
}
