/*
 * Drives a mesh from a small rig of spring-tied bodies. OnStart copies the mesh's rest shape,
 * makes a rig if none is set, binds the bodies in BuildPhysics and turns rest distances into
 * weight tables. From then on OnFrame reads how far the rim bodies have strayed, moves the object
 * onto the main body and rebuilds the vertices and followers from their rest positions. The tables
 * have one column per entry of mReferencePoints, so that list must keep its length and order once
 * they are made.
 */
#include "toolkit/jelly/vn_jelly_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "framework/utils/scene_object_utils.h"

namespace {

constexpr float kAngleStep = 0.785398f;  // a quarter of pi: eight points round the ellipse

void Error(const std::string& text, const std::string& context) {
  eng::Log::Current().Write(eng::LogLevel::Error, text, context);
}

void DestroySpringJoints(eng::Object& o) {
  for (eng::SpringJoint* joint : o.GetComponents<eng::SpringJoint>()) o.GetRuntime().DestroyImmediate(joint);
}

}  // namespace

void VnJellyObject::Describe(eng::TypeBuilder<VnJellyObject>& b) {
  b.Field("SubGameObjectName", &VnJellyObject::SubGameObjectName)
      .Field("ViscosityFactor", &VnJellyObject::ViscosityFactor)
      .Field("ReferencePointRadius", &VnJellyObject::ReferencePointRadius)
      .Field("IsInterconnect", &VnJellyObject::IsInterconnect)
      .Field("ReferencePointRoot", &VnJellyObject::ReferencePointRoot)
      .Field("IsKinematic", &VnJellyObject::IsKinematic)
      .Field("Mass", &VnJellyObject::Mass)
      .Field("Drag", &VnJellyObject::Drag)
      .Field("JDamper", &VnJellyObject::JDamper)
      .Field("JSpring", &VnJellyObject::JSpring)
      .Method("Jump", &VnJellyObject::Jump)
      .Method("RefreshPhysicsParam", &VnJellyObject::RefreshPhysicsParam)
      .Method("RefreshReferencePoints", &VnJellyObject::RefreshReferencePoints);
}

// An early return leaves mMesh and the main body empty, which makes OnFrame do nothing. The order
// matters: the weights need the rim rest positions that BuildPhysics reads, and BuildPhysics needs
// a root.
void VnJellyObject::OnStart() {
  auto* filter = GetObject().GetComponent<eng::MeshFilter>();
  if (filter == nullptr) {
    Error("[VnJellyObject]: 没有 MeshFilter!", GetName());
    return;
  }
  eng::Mesh* mesh = filter->SharedMesh() ? filter->GetMesh() : nullptr;
  if (mesh == nullptr) {
    Error("[VnJellyObject]: 没有 Mesh!", GetName());
    return;
  }
  if (!mesh->IsReadable()) {
    Error("[VnJellyObject]: mesh \"" + mesh->GetName() + "\" is not readable, so it cannot wobble", GetName());
    return;
  }
  mMesh = mesh;
  mesh->MarkDynamic();
  mVertices = mesh->Vertices();
  // The undeformed copy. Each frame deforms from it and not from the last result, so offsets do
  // not pile up.
  mInitialVertices = mVertices;

  // Only direct children with exactly this name follow. The two lists are filled together and
  // share their index, which is also the row in the followers' weight table.
  for (eng::Object* child : GetObject().Children()) {
    if (child->GetName() != SubGameObjectName) continue;
    mSubGameObjects.emplace_back(child);
    mInitialSubGameObjectPos.push_back(child->GetTransform().LocalPosition());
  }

  if (ReferencePointRoot.Get() == nullptr) CreateDefaultReferencePoints();
  BuildPhysics();
  if (mMainRigidbody.Get() == nullptr)
    Error("[VnJellyObject]: the rig \"" + ReferencePointRoot->GetName() + "\" has no MainPoint; nothing wobbles",
          GetName());
  mVertexViscosityMap = Weights(mVertices);
  if (!mSubGameObjects.empty()) mSubGameObjectViscosityMap = Weights(mInitialSubGameObjectPos);
  mSetUp = true;
}

void VnJellyObject::CreateDefaultReferencePoints() {
  eng::Runtime& rt = GetRuntime();
  if (eng::Object* old = ReferencePointRoot.Get()) rt.DestroyImmediate(old);
  eng::Transform& self = GetTransform();
  // The root shares the jelly object's parent, so the local rotation and scale copied below give
  // it the same pose. As a child it would be dragged along each time OnFrame moves the jelly
  // object onto the main body.
  eng::Object* root = rt.CreateObject(GetName() + "_ReferencePoints", GetObject().Parent());
  root->SetLayer(GetObject().Layer());
  root->GetTransform().SetPosition(self.Position());
  root->GetTransform().SetLocalRotation(self.LocalRotation());
  root->GetTransform().SetLocalScale(self.LocalScale());
  ReferencePointRoot = root;

  YxUtilsSceneObjects::AddChild(root, rt.CreateObject(s_main_point_name));
  const eng::Mesh* mesh = mMesh.Get();
  // RefreshReferencePoints can get here before OnStart has set mMesh, so the filter's shared mesh
  // serves instead. With no mesh at all the size is 0 and the eight points fall together on the
  // root's origin.
  if (mesh == nullptr) {
    if (auto* filter = GetObject().GetComponent<eng::MeshFilter>()) mesh = filter->SharedMesh();
  }
  const eng::Vec3 size = mesh ? mesh->GetBounds().Size() : eng::Vec3(0.0f);
  for (int i = 0; i < 8; ++i) {
    eng::Object* point = YxUtilsSceneObjects::AddChild(root, rt.CreateObject(s_point_name));
    const float angle = static_cast<float>(i) * kAngleStep;
    // The full size serves as the half-axis, so the ellipse reaches beyond a centred mesh: a size
    // of 2 x 1 puts point 0 at (2, 0), point 1 near (1.41, 0.71) and point 2 at about (0, 1).
    point->GetTransform().SetLocalPosition({std::cos(angle) * size.x, std::sin(angle) * size.y, 0.0f});
  }
}

// Keeps a body the point already has, but replaces its collider. The old one goes at once because
// BuildPhysics later asks the point for its collider and has to get the new sphere.
void VnJellyObject::Equip(eng::Object& point) const {
  auto* body = point.GetOrAddComponent<eng::Rigidbody>();
  body->SetMass(Mass);
  body->SetDrag(Drag);
  if (auto* collider = point.GetComponent<eng::Collider>()) point.GetRuntime().DestroyImmediate(collider);
  point.AddComponent<eng::SphereCollider>()->SetRadius(ReferencePointRadius);
}

// Reads the rig in two stages: first it equips the children and lists them, then it adds springs
// and collision exceptions, which need the whole list. The children's order becomes the column
// order of the weights. Without a MainPoint the rim points are still listed, but nothing is tied.
void VnJellyObject::BuildPhysics() {
  eng::Object* root = ReferencePointRoot.Get();
  mReferencePoints.clear();
  mMainRigidbody = nullptr;
  if (root == nullptr) return;
  mReferencePoints.reserve(root->Children().size());
  for (eng::Object* child : root->Children()) {
    // Joints already on the point are cleared so that the ones added below do not come on top of
    // them.
    DestroySpringJoints(*child);
    if (child->GetName() == s_main_point_name) {
      // A second MainPoint is reported but still takes over: the last one found becomes the main
      // body.
      if (mMainRigidbody.Get() != nullptr) Error("[VnJellyObject]: 只能有一个 MainPoint !", GetName());
      Equip(*child);
      auto* body = child->GetComponent<eng::Rigidbody>();
      if (IsKinematic) body->SetKinematic(true);
      mMainRigidbody = body;
    } else if (child->GetName() == s_point_name) {
      Equip(*child);
      mReferencePoints.push_back({child->GetComponent<eng::Rigidbody>(), child->GetTransform().LocalPosition(), {}});
    } else {
      Error("[VnJellyObject]: 参考点命名错误，只能是 MainPoint 或 Point!", child->GetName());
    }
  }
  eng::Rigidbody* main = mMainRigidbody.Get();
  if (main == nullptr) return;

  const auto tie = [this](eng::Rigidbody& from, eng::Rigidbody& to) {
    auto* joint = from.GetObject().AddComponent<eng::SpringJoint>();
    joint->damper = JDamper;
    joint->min_distance = 0;
    joint->max_distance = 0;
    joint->spring = JSpring;
    joint->SetConnectedBody(&to);
  };
  for (ReferencePoint& point : mReferencePoints) tie(*point.Target, *main);
  // These springs come on top of those to the main body, one per pair: eight rim points give 28
  // more.
  if (IsInterconnect) {
    for (std::size_t i = 0; i < mReferencePoints.size(); ++i)
      for (std::size_t j = i + 1; j < mReferencePoints.size(); ++j)
        tie(*mReferencePoints[i].Target, *mReferencePoints[j].Target);
  }

  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(GetRuntime());
  eng::Collider* main_collider = main->GetObject().GetComponent<eng::Collider>();
  // The rig's spheres must not push each other apart, or contacts would work against the springs.
  // Each pair is named once; eight rim points and the main point make 8 + 28 = 36 pairs.
  for (std::size_t i = 0; i < mReferencePoints.size(); ++i) {
    eng::Collider* ci = mReferencePoints[i].Target->GetObject().GetComponent<eng::Collider>();
    world.IgnoreCollision(ci, main_collider);
    for (std::size_t j = i + 1; j < mReferencePoints.size(); ++j)
      world.IgnoreCollision(ci, mReferencePoints[j].Target->GetObject().GetComponent<eng::Collider>());
  }
}

// Targets and InitialPos are compared as they stand, so both must be in the same local space,
// which holds when the root has the jelly object's pose. Without rim points the table is empty.
std::vector<float> VnJellyObject::Weights(const std::vector<eng::Vec3>& targets) const {
  const std::size_t n = mReferencePoints.size();
  std::vector<float> map(targets.size() * n, 0.0f);
  if (n == 0) return map;
  const double k = ViscosityFactor;
  std::vector<double> d(n);
  for (std::size_t t = 0; t < targets.size(); ++t) {
    float* row = &map[t * n];
    for (std::size_t j = 0; j < n; ++j)
      d[j] = static_cast<double>(eng::Distance(targets[t], mReferencePoints[j].InitialPos));
    // Weights d^-k, normalised. They are taken relative to the heaviest point's distance so
    // that no power overflows or underflows into a row of zeros (a large factor would make
    // every raw weight 0 and the row NaN): each ratio lies in [0, 1] and the heaviest is 1.
    const auto heaviest = k < 0 ? std::max_element(d.begin(), d.end()) : std::min_element(d.begin(), d.end());
    const double ref = *heaviest;
    // A factor of 0 weighs all points alike without dividing by the distance, so a zero distance
    // needs no row of its own there.
    if (ref <= 0.0 && k != 0.0) {  // a target on a rim point follows that point alone
      row[heaviest - d.begin()] = 1.0f;
      continue;
    }
    double sum = 0;
    // Here `d` changes from distances to unnormalised weights. Distances 1 and 3 with a factor of
    // 1 become 1 and 1/3, the sum is 4/3, and the row ends up as 0.75 and 0.25.
    for (std::size_t j = 0; j < n; ++j) sum += (d[j] = k == 0.0 ? 1.0 : std::pow(d[j] / ref, -k));
    for (std::size_t j = 0; j < n; ++j) row[j] = static_cast<float>(d[j] / sum);
  }
  return map;
}

void VnJellyObject::OnFrame() {
  eng::Rigidbody* main = mMainRigidbody.Get();
  eng::Mesh* mesh = mMesh.Get();
  if (main == nullptr || mesh == nullptr) return;
  const eng::Transform& main_t = main->GetTransform();
  for (ReferencePoint& point : mReferencePoints) {
    // Measured in the main body's space, so moving or turning the whole rig adds no offset.
    // InitialPos was read in the root's space, so the offset is zero at rest only if MainPoint
    // rests on the root's origin, unturned and unscaled. A rim point whose body is gone keeps its
    // last offset.
    if (eng::Rigidbody* body = point.Target.Get())
      point.OffsetPerFrame = main_t.InverseTransformPoint(body->GetTransform().Position()) - point.InitialPos;
  }
  GetTransform().SetPositionAndRotation(main_t.Position(), main_t.Rotation());
  GetTransform().SetLocalScale(main_t.LocalScale());

  const std::size_t n = mReferencePoints.size();
  // Without rim points the object still follows the main body, but there are no weight rows to
  // index.
  if (n == 0) return;
  // Adds the weighted offsets to the rest position: weights 0.75 and 0.25 with offsets (0.4, 0, 0)
  // and (0, 0.4, 0) move it by (0.3, 0.1, 0).
  const auto deform = [&](const eng::Vec3& initial, const float* row) {
    eng::Vec3 p = initial;
    for (std::size_t j = 0; j < n; ++j) p += row[j] * mReferencePoints[j].OffsetPerFrame;
    return p;
  };
  for (std::size_t i = 0; i < mVertices.size(); ++i) mVertices[i] = deform(mInitialVertices[i], &mVertexViscosityMap[i * n]);
  mesh->SetVertices(mVertices);
  mesh->RecalculateNormals();
  for (std::size_t i = 0; i < mSubGameObjects.size() && !mSubGameObjectViscosityMap.empty(); ++i) {
    if (eng::Object* follower = mSubGameObjects[i].Get())
      follower->GetTransform().SetLocalPosition(deform(mInitialSubGameObjectPos[i], &mSubGameObjectViscosityMap[i * n]));
  }
}

// This takes a root that was set in content as well as one made at start.
void VnJellyObject::OnDestroy() {
  // The rig stands beside the jelly object, so nothing else would take it away.
  if (eng::Object* root = ReferencePointRoot.Get()) GetRuntime().Destroy(root);
}

// Equip gave all these bodies the same mass, so an equal force lifts the rig as a whole instead of
// stretching it. The push is along the y axis, whichever way the object is turned.
void VnJellyObject::Jump(float force) {
  eng::Rigidbody* main = mMainRigidbody.Get();
  if (main == nullptr) return;
  const eng::Vec3 up(0.0f, force, 0.0f);
  main->AddForce(up);
  for (ReferencePoint& point : mReferencePoints)
    if (eng::Rigidbody* body = point.Target.Get()) body->AddForce(up);
}

// Writes to the existing bodies and joints in place; IsKinematic concerns the main body alone.
// ReferencePointRadius, IsInterconnect and ViscosityFactor are read only during set-up, so
// changing them later has no effect here.
void VnJellyObject::RefreshPhysicsParam() {
  const auto springs = [this](eng::Object& o) {
    for (eng::SpringJoint* joint : o.GetComponents<eng::SpringJoint>()) {
      joint->damper = JDamper;
      joint->spring = JSpring;
    }
  };
  if (eng::Rigidbody* main = mMainRigidbody.Get()) {
    main->SetKinematic(IsKinematic);
    main->SetDrag(Drag);
    main->SetMass(Mass);
    springs(main->GetObject());
  }
  for (ReferencePoint& point : mReferencePoints) {
    eng::Rigidbody* body = point.Target.Get();
    if (body == nullptr) continue;
    body->SetDrag(Drag);
    body->SetMass(Mass);
    springs(body->GetObject());
  }
}

void VnJellyObject::RefreshReferencePoints() {
  if (ReferencePointRoot.Get() == nullptr) CreateDefaultReferencePoints();
  eng::Object* root = ReferencePointRoot.Get();
  root->GetTransform().SetPositionAndRotation(GetTransform().Position(), GetTransform().Rotation());
  root->GetTransform().SetLocalScale(GetTransform().LocalScale());
  // Once set up, the weights have one column per bound rim point, and re-reading rest places
  // from bodies in motion would skew them: the running rig keeps its list.
  if (mSetUp) {
    eng::Log::Current().Write(eng::LogLevel::Warning,
                              "[VnJellyObject]: the rig is bound; RefreshReferencePoints keeps its rim points until the "
                              "jelly is set up again",
                              GetName());
    return;
  }
  // These entries have no body. They serve callers that look at the rim points before start;
  // BuildPhysics clears the list and reads it again with bodies.
  mReferencePoints.clear();
  for (eng::Object* child : root->Children())
    if (child->GetName() == s_point_name) mReferencePoints.push_back({{}, child->GetTransform().LocalPosition(), {}});
}

eng::Vec3 VnJellyObject::O2W(eng::Vec3 point) const { return GetTransform().TransformPoint(point); }
eng::Vec3 VnJellyObject::W2O(eng::Vec3 point) const { return GetTransform().InverseTransformPoint(point); }

// Copies one row: with eight rim points, vertex 2 owns entries 16 to 23. An index outside the
// table gives an empty result, as does any index when rim points were read but no weights made
// yet.
std::vector<float> VnJellyObject::VertexWeights(int vertex) const {
  const std::size_t n = mReferencePoints.size();
  if (vertex < 0 || (static_cast<std::size_t>(vertex) + 1) * n > mVertexViscosityMap.size()) return {};
  return {mVertexViscosityMap.begin() + vertex * n, mVertexViscosityMap.begin() + (vertex + 1) * n};
}

// `follower` counts the matching children in the order OnStart found them.
std::vector<float> VnJellyObject::SubGameObjectWeights(int follower) const {
  const std::size_t n = mReferencePoints.size();
  if (follower < 0 || (static_cast<std::size_t>(follower) + 1) * n > mSubGameObjectViscosityMap.size()) return {};
  return {mSubGameObjectViscosityMap.begin() + follower * n, mSubGameObjectViscosityMap.begin() + (follower + 1) * n};
}
