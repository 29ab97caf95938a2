/*
 * Splits a physics object in two along a plane and drives what happens to the halves. Cut brings
 * the plane into the mesh's space, has the mesh cutter make both half meshes, builds a clone for
 * each through MakePiece and destroys the original. MakePiece only stores the push direction and
 * the piece mark; the push itself waits until the clone starts, when InitForce reads them.
 * InitForce then either unlocks the piece for further cuts or, if it is too light, throws it away.
 * The lock keeps an object from being cut before that step has run.
 */
#include "toolkit/cutting/vn_cutting_tool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/res/instantiate.h"

namespace {

// The volume of the bounding box, not of the solid: a box of 2 x 1 x 3 gives 6, whatever shape it
// encloses. A flat mesh gives 0, which MakePiece has to handle before dividing.
float BoundsVolume(const eng::Mesh* mesh) {
  if (mesh == nullptr) return 0.0f;
  const eng::Vec3 size = mesh->GetBounds().Size();
  return size.x * size.y * size.z;
}

// Below this a rigid body refuses its mass; a piece of no volume gets it instead.
constexpr float kLeastMass = 1e-6f;

}  // namespace

// DoDestroy is registered along with the fields because InitForce schedules it by name; the string
// here and the one passed to Invoke must stay the same.
void VnCuttingTool::Describe(eng::TypeBuilder<VnCuttingTool>& b) {
  b.Field("CutForce", &VnCuttingTool::CutForce)
      .Field("IsAutoDiscard", &VnCuttingTool::IsAutoDiscard)
      .Field("DiscardMinMass", &VnCuttingTool::DiscardMinMass)
      .Field("DiscardForceDir", &VnCuttingTool::DiscardForceDir)
      .Field("DiscardForceScale", &VnCuttingTool::DiscardForceScale)
      .Field("DiscardDelay", &VnCuttingTool::DiscardDelay)
      .Field("IsCollision", &VnCuttingTool::IsCollision)
      .Field("SectionUvOffset", &VnCuttingTool::SectionUvOffset)
      .Field("SectionUvSize", &VnCuttingTool::SectionUvSize)
      .Field("IsQuad", &VnCuttingTool::IsQuad)
      .Field("IsCenter", &VnCuttingTool::IsCenter)
      .Field("IsDebug", &VnCuttingTool::IsDebug)
      .Method("DoDestroy", &VnCuttingTool::DoDestroy);
}

void VnCuttingTool::OnStart() {
  mMeshFilter = GetObject().GetComponent<eng::MeshFilter>();
  if (mMeshFilter == nullptr || GetObject().GetComponent<eng::MeshCollider>() == nullptr) {
    eng::Log::Current().Write(eng::LogLevel::Error, "Need MeshFilter and MeshCollider!", GetName());
  } else {
    // Kept as the divisor for the mass shares of a later cut. InitForce runs even when the
    // components are missing, so such an object is still unlocked.
    mVolume = BoundsVolume(mMeshFilter->SharedMesh());
  }
  InitForce();
}

void VnCuttingTool::InitForce() {
  eng::Rigidbody* body = GetObject().GetComponent<eng::Rigidbody>();
  if (body == nullptr) {
    mCutLocked = false;
    return;
  }
  const float m = body->Mass();
  // The limit is inclusive: with the default of 0.1 a piece of mass 0.1 is thrown away. This
  // branch returns without clearing mCutLocked, so a piece on its way out cannot be cut again.
  if (IsAutoDiscard && mIsPiece && m <= DiscardMinMass) {
    // The push direction is local to the piece: it turns with the piece, it does not move with it.
    const eng::Vec3 dir = GetTransform().TransformDirection(mCutForceDir) + DiscardForceDir;
    // Multiplying by the mass makes the resulting acceleration the same for every light piece,
    // however small.
    body->AddForce(dir * DiscardForceScale * m);
    body->SetConstraints(eng::RigidbodyConstraints::None);
    if (!IsCollision) {
      if (auto* collider = GetObject().GetComponent<eng::Collider>()) collider->SetTrigger(true);
    }
    Invoke("DoDestroy", DiscardDelay);
    return;
  }
  mCutLocked = false;
  // An object placed in the scene still has a zero direction, so this push moves only pieces made
  // by a cut.
  body->AddRelativeForce(mCutForceDir * m * CutForce);
}

VnCuttingTool::Pieces VnCuttingTool::Cut(const eng::Plane& worldPlane) {
  if (mCutLocked) return {};
  mMeshFilter = GetObject().GetComponent<eng::MeshFilter>();
  eng::Mesh* mesh = mMeshFilter ? mMeshFilter->SharedMesh() : nullptr;
  if (mesh == nullptr) {
    eng::Log::Current().Write(eng::LogLevel::Error, "VnCuttingTool: nothing to cut without a mesh", GetName());
    return {};
  }
  eng::Transform& t = GetTransform();
  // The plane holds the points where normal · p + distance is 0, so -distance * normal lies on it:
  // normal (0, 1, 0) with distance -2 gives (0, 2, 0).
  const eng::Vec3 local_point = t.InverseTransformPoint(-worldPlane.distance * worldPlane.normal);
  // A plane's normal goes into local space by multiplying with the scale, where a point would be
  // divided by it. With no rotation and scale (2, 1, 1), a normal along (1, 1, 0) becomes (2, 1,
  // 0) before it is normalized.
  const eng::Vec3 local_normal =
      eng::Normalize(eng::Scale(eng::Rotate(eng::Inverse(t.Rotation()), worldPlane.normal), t.LocalScale()));
  const eng::Plane local = eng::Plane::FromNormalAndPoint(local_normal, local_point);

  eng::Runtime& rt = GetRuntime();
  const VnMeshCutter::Result halves =
      mMeshCutter.CutMesh(rt, local, SectionUvOffset, SectionUvSize, mesh, IsQuad, IsCenter);
  // Without two halves there is no cut. This return comes before the first change to the object,
  // which therefore stays as it was.
  if (halves.side0 == nullptr || halves.side1 == nullptr) return {};

  // Cleared before the cloning below, so the copies do not start out with a collider on the uncut
  // mesh; MakePiece gives each its own half.
  if (auto* collider = GetObject().GetComponent<eng::MeshCollider>()) collider->SetSharedMesh(nullptr);
  eng::Rigidbody* body = GetObject().GetComponent<eng::Rigidbody>();
  const float mass = body ? body->Mass() : 0.0f;
  Pieces pieces;
  // The directions are opposite and local, which is what drives the halves apart across the cut.
  pieces.piece0 = MakePiece(halves.side0, -local.normal, mass, body != nullptr);
  pieces.piece1 = MakePiece(halves.side1, local.normal, mass, body != nullptr);
  rt.DestroyImmediate(&GetObject());  // `this` is gone from here on
  return pieces;
}

VnCuttingTool* VnCuttingTool::MakePiece(eng::Mesh* mesh, eng::Vec3 forceDir, float mass, bool hasBody) {
  eng::Object& original = GetObject();
  eng::Object* copy = eng::CloneObject(original, original.Parent());
  if (copy == nullptr) return nullptr;
  copy->SetLayer(original.Layer());
  copy->GetTransform().SetLocalPosition(original.GetTransform().LocalPosition());
  copy->GetTransform().SetLocalRotation(original.GetTransform().LocalRotation());
  if (auto* filter = copy->GetComponent<eng::MeshFilter>()) filter->SetMesh(mesh);
  if (auto* collider = copy->GetComponent<eng::MeshCollider>()) collider->SetSharedMesh(mesh);
  if (hasBody) {
    if (auto* body = copy->GetComponent<eng::Rigidbody>()) {
      // A flat object (no bounds volume) hands its whole mass to each piece.
      const float share = mVolume > 0.0f ? BoundsVolume(mesh) / mVolume : 1.0f;
      // With mass 10 and volume 8, a half whose box measures 4 gets 0.5 * 10 = 5.
      body->SetMass(std::max(share * mass, kLeastMass));
    }
  }
  auto* tool = copy->GetComponent<VnCuttingTool>();
  if (tool != nullptr) {
    // Both must be set before the copy starts, since InitForce uses them there to choose between
    // pushing and discarding.
    tool->mCutForceDir = forceDir;
    tool->mIsPiece = true;
  }
  return tool;
}

void VnCuttingTool::DoDestroy() { GetRuntime().Destroy(&GetObject()); }
