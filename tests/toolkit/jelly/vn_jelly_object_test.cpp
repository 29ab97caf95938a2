// The jelly soft body: the default rig, the physics it adds, the inverse-distance weights, the
// mesh and followers following the rim points, and the rig's lifetime.

#include "toolkit/jelly/vn_jelly_object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/physics/physics_world.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/spring_joint.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/engine_test.h"
#include "toolkit/toolkit_types.h"

namespace {

// Builds a small quad with a jelly component and checks the rig of physics points it makes and how
// those points move the mesh and a child object. Jelly configures everything while the object is
// inactive and then activates it; the following frame creates bodies, joints and weights, so tests
// run one before reading these. Weights link the rig to the mesh: a vertex or follower shifts by
// the weighted sum of the rim points' displacements. Tests cause such shifts by making the bodies
// kinematic and moving them by hand. The jelly and follower members refer to the latest object
// built.
class JellyTest : public eng::testing::EngineTest {
 protected:
  JellyTest() { RegisterToolkitTypes(rt().Types()); }

  // A 2 x 1 quad from the origin: its bounds are 2 wide and 1 high, so rim point 0 rests at
  // (2, 0, 0), right on vertex 1.
  VnJellyObject* Jelly(float viscosity = 1, bool interconnect = false) {
    eng::Object* parent = rt().CreateObject("table");
    jelly = rt().CreateObject("pudding", parent);
    // Stays inactive until the mesh, follower and settings are in place, so that the component
    // does not wake up with half of them.
    jelly->SetActive(false);
    jelly->SetLayer(5);
    jelly->GetTransform().SetPosition({3, 0, 0});
    eng::Mesh* mesh = eng::Mesh::Create(rt(), "quad");
    mesh->SetVertices({{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}});
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    jelly->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
    follower = rt().CreateObject("SubGameObject", jelly);
    follower->GetTransform().SetLocalPosition({1, 0.5f, 0});
    auto* j = jelly->AddComponent<VnJellyObject>();
    j->ViscosityFactor = viscosity;
    j->IsInterconnect = interconnect;
    // A kinematic main body is not pulled down by gravity, which keeps the centre of the rig still
    // while frames run.
    j->IsKinematic = true;
    jelly->SetActive(true);
    return j;
  }
  // The start value is a float on purpose: accumulate sums in the type of its start value, and an
  // int 0 would cut off every fraction.
  static float Sum(const std::vector<float>& row) { return std::accumulate(row.begin(), row.end(), 0.0f); }

  eng::Object* jelly = nullptr;
  eng::Object* follower = nullptr;
};

TEST_F(JellyTest, TheDefaultRigHasAMainPointAndEightRimPointsOnTheBoundsEllipse) {
  VnJellyObject* j = Jelly();
  Frames(1);
  eng::Object* root = j->ReferencePointRoot.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetName(), "pudding_ReferencePoints");
  // The rig is a sibling of the jelly object, not its child. The jelly object follows the main
  // body, and as a parent it would drag the points along with each move.
  EXPECT_EQ(root->Parent(), jelly->Parent());
  EXPECT_EQ(root->Layer(), 5);
  ASSERT_EQ(root->ChildCount(), 9);
  EXPECT_EQ(root->Child(0)->GetName(), "MainPoint");
  EXPECT_EQ(root->Child(0)->GetTransform().LocalPosition(), eng::Vec3(0.0f));
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    eng::Object* point = root->Child(i + 1);
    EXPECT_EQ(point->GetName(), "Point");
    EXPECT_EQ(point->Layer(), 5);
    // The points stand 45 degrees apart on an ellipse whose half-axes are the full width 2 and
    // height 1. Point 1, for example, rests at about (1.414, 0.707).
    const float a = i * eng::kPi / 4;
    const eng::Vec3 p = point->GetTransform().LocalPosition();
    EXPECT_NEAR(p.x, 2 * std::cos(a), 1e-5f);
    EXPECT_NEAR(p.y, std::sin(a), 1e-5f);
    EXPECT_TRUE(point->GetComponent<eng::Rigidbody>() != nullptr);
    EXPECT_NEAR(point->GetComponent<eng::SphereCollider>()->Radius(), 0.1f, 1e-6f);
    // Without interconnection a rim point has a single spring, tied to the main body.
    ASSERT_EQ(point->GetComponents<eng::SpringJoint>().size(), 1u);
    EXPECT_EQ(point->GetComponent<eng::SpringJoint>()->ConnectedBody(), j->MainRigidbody());
  }
  EXPECT_TRUE(j->MainRigidbody()->IsKinematic());
  EXPECT_EQ(j->ReferencePoints().size(), 8u);
  // The rig never collides with itself.
  eng::PhysicsWorld& world = eng::PhysicsWorld::Of(rt());
  const auto collider = [&](int child) { return root->Child(child)->GetComponent<eng::Collider>(); };
  // Starting b at a + 1 visits each of the 9 * 8 / 2 = 36 pairs once.
  for (int a = 0; a < 9; ++a)
    for (int b = a + 1; b < 9; ++b) EXPECT_TRUE(world.IsCollisionIgnored(collider(a), collider(b))) << a << "," << b;
}

TEST_F(JellyTest, RefreshingTheRigBeforePlayReadsItsPointsWithoutBodies) {
  VnJellyObject* j = Jelly();  // created, not started
  // Moved after activation, so the root's position shows that the rig is placed where the object
  // stands at the refresh and not where it woke up.
  jelly->GetTransform().SetPosition({4, 1, 0});
  j->RefreshReferencePoints();
  eng::Object* root = j->ReferencePointRoot.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetTransform().Position(), eng::Vec3(4, 1, 0));
  ASSERT_EQ(j->ReferencePoints().size(), 8u);
  // Point 2 is at 90 degrees: (2 * cos 90, sin 90) = (0, 1). Positions are known this early, while
  // Target stays null because no body exists yet.
  EXPECT_TRUE(eng::ApproxEqual(j->ReferencePoints()[2].InitialPos, eng::Vec3(0, 1, 0), 1e-5f));
  EXPECT_EQ(j->ReferencePoints()[0].Target.Get(), nullptr);
  EXPECT_EQ(root->Child(1)->GetComponent<eng::Rigidbody>(), nullptr);
}

TEST_F(JellyTest, InterconnectTiesEveryPairOfRimPoints) {
  VnJellyObject* j = Jelly(1, true);
  Frames(1);
  std::size_t joints = 0;
  for (eng::Object* child : j->ReferencePointRoot->Children()) joints += child->GetComponents<eng::SpringJoint>().size();
  // Eight springs go to the main body, and each of the 8 * 7 / 2 = 28 rim pairs adds one more,
  // counted on only one of its two ends.
  EXPECT_EQ(joints, 8u + 28u);
}

TEST_F(JellyTest, WeightsFallWithDistanceSumToOneAndFollowARimPointAlone) {
  VnJellyObject* j = Jelly();
  Frames(1);
  for (int v = 0; v < 4; ++v) EXPECT_NEAR(Sum(j->VertexWeights(v)), 1.0f, 1e-5f) << v;
  // Vertex 1 sits on rim point 0.
  const std::vector<float> on = j->VertexWeights(1);
  // The distance here is 0, whose inverse is infinite, so the row must give this point everything
  // instead of dividing.
  EXPECT_FLOAT_EQ(on[0], 1.0f);
  EXPECT_FLOAT_EQ(Sum(on), 1.0f);
  // Vertex 0 at the centre is equally far (in inverse distance) from points 2 and 6.
  const std::vector<float> centre = j->VertexWeights(0);
  EXPECT_NEAR(centre[2], centre[6], 1e-6f);
  EXPECT_GT(centre[2], centre[0]);  // (0, 1) is nearer than (2, 0)
  // With a factor of 1 the weight goes as 1 / distance. The distances are 1 and 2, hence the ratio
  // of 2.
  EXPECT_NEAR(centre[2] / centre[0], 2.0f, 1e-4f);
  EXPECT_NEAR(Sum(j->SubGameObjectWeights(0)), 1.0f, 1e-5f);

  // A factor of 0 raises each distance to the power 0, which is 1, so the eight points share
  // equally and distance no longer counts.
  VnJellyObject* flat = Jelly(0);
  Frames(1);
  for (float w : flat->VertexWeights(0)) EXPECT_FLOAT_EQ(w, 1.0f / 8);
}

TEST_F(JellyTest, LargeFactorsGiveFiniteWeightsThatStillFollowTheFormula) {
  // Powers of the distances past the range of a double: every raw weight of a far vertex
  // overflows to 0, and two near rim points both underflow; the rows must still be the
  // normalised d^-k (the nearest point carrying what the others cannot).
  struct Case { float factor; eng::Vec3 vertex; } cases[] = {
      {400, {1, 0.5f, 10}},        // every distance over 10: 10^400 overflows
      {1e6f, {1, 0.5f, 10}},       // the nearest point alone
      {2000, {1.75f, 0.4f, 0}},    // both nearest points under 0.5: 0.47^2000 underflows
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.factor);
    VnJellyObject* j = Jelly(c.factor);
    eng::Mesh* mesh = jelly->GetComponent<eng::MeshFilter>()->SharedMesh();
    std::vector<eng::Vec3> vertices = mesh->Vertices();
    vertices.push_back(c.vertex);
    mesh->SetVertices(vertices);  // before the set-up in the next frame
    Frames(1);
    // Index 4 is the vertex appended above, after the quad's own four.
    const std::vector<float> row = j->VertexWeights(4);
    ASSERT_EQ(row.size(), 8u);
    // The expected row is worked out in logarithms. Subtracting the nearest distance's logarithm
    // makes the largest term exp(0) = 1, so the sum is at least 1 and terms that underflow to 0 do
    // no harm.
    std::vector<long double> logd;
    for (const auto& point : j->ReferencePoints())
      logd.push_back(std::log(static_cast<long double>(eng::Distance(c.vertex, point.InitialPos))));
    const long double nearest = *std::min_element(logd.begin(), logd.end());
    long double sum = 0;
    // Each entry is overwritten with its unnormalised weight while it is summed, so from here on
    // logd holds weights and no longer logarithms.
    for (long double& l : logd) sum += (l = std::exp(-c.factor * (l - nearest)));
    for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(row[i], static_cast<float>(logd[i] / sum), 1e-5f) << i;
    EXPECT_NEAR(Sum(row), 1.0f, 1e-5f);
    Frames(1);  // the mesh moves by finite amounts
    for (const eng::Vec3& v : mesh->Vertices()) EXPECT_TRUE(std::isfinite(v.x + v.y + v.z));
    // The parent holds both the jelly object and its rig, so destroying it clears the whole set-up
    // before the next factor is tried.
    rt().DestroyImmediate(jelly->Parent());
  }
}

TEST_F(JellyTest, RefreshingTheRigDuringPlayKeepsTheBoundRimPoints) {
  VnJellyObject* j = Jelly();
  Frames(1);
  // A fresh read of the rig would take this child as a ninth rim point. The weight rows have eight
  // entries and the child has no body, so the refresh has to leave it out.
  eng::Object* extra = rt().CreateObject("Point", j->ReferencePointRoot.Get());
  extra->GetTransform().SetLocalPosition({0, 0, 1});
  j->RefreshReferencePoints();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "RefreshReferencePoints keeps its rim points"));
  ASSERT_EQ(j->ReferencePoints().size(), 8u);
  EXPECT_EQ(j->VertexWeights(3).size(), 8u);
  // The rig still drives the mesh: rim point 0 pulled out along z carries vertex 1 with it.
  for (const auto& point : j->ReferencePoints()) ASSERT_NE(point.Target.Get(), nullptr);
  // Kinematic bodies ignore gravity and springs, so the offset given below is still there after
  // the frames have run.
  for (const auto& point : j->ReferencePoints()) point.Target->SetKinematic(true);
  eng::Transform& p0 = j->ReferencePoints()[0].Target->GetTransform();
  p0.SetPosition(p0.Position() + eng::Vec3(0, 0, 0.5f));
  Frames(2);
  // Vertex 1 has weight 1 on rim point 0 and takes over its whole shift of 0.5.
  EXPECT_NEAR(jelly->GetComponent<eng::MeshFilter>()->SharedMesh()->Vertices()[1].z, 0.5f, 1e-5f);
}

TEST_F(JellyTest, TheMeshAndFollowersMoveWithTheRimPoints) {
  VnJellyObject* j = Jelly();
  Frames(1);
  // Rim point 0 held 0.5 out along z; the rest held where they rest.
  for (const auto& point : j->ReferencePoints()) point.Target->SetKinematic(true);
  eng::Transform& p0 = j->ReferencePoints()[0].Target->GetTransform();
  p0.SetPosition(p0.Position() + eng::Vec3(0, 0, 0.5f));
  Frames(1);
  const eng::Mesh* mesh = jelly->GetComponent<eng::MeshFilter>()->SharedMesh();
  EXPECT_NEAR(mesh->Vertices()[1].z, 0.5f, 1e-5f);
  // Vertex 0 lies 2 away from rim point 0 and gets a weight of about 0.5 / 5.53 = 0.09, where 5.53
  // is the sum of the inverse distances to all eight points. It therefore moves by only about
  // 0.045.
  EXPECT_NEAR(mesh->Vertices()[0].z, 0.5f * j->VertexWeights(0)[0], 1e-5f);
  EXPECT_NEAR(follower->GetTransform().LocalPosition().z, 0.5f * j->SubGameObjectWeights(0)[0], 1e-5f);
  // The pull was along z alone, so x must not change.
  EXPECT_NEAR(mesh->Vertices()[2].x, 2.0f, 1e-5f);
  EXPECT_TRUE(mesh->IsDynamic());
  // The jelly object stands where its main body is.
  EXPECT_EQ(jelly->GetTransform().Position(), j->MainRigidbody()->GetTransform().Position());
}

TEST_F(JellyTest, JumpPushesTheWholeRigUpAndDoesNothingBeforeStart) {
  VnJellyObject* j = Jelly();
  j->Jump(10);  // not started: no bodies yet
  Frames(1);
  // With gravity off, upward or downward speed can come only from Jump or the springs.
  for (const auto& point : j->ReferencePoints()) point.Target->SetUseGravity(false);
  // A jump of 0 serves as the baseline. The zero speed after it also shows that the call made
  // before the start was dropped and not saved up for later.
  j->Jump(0);
  Frames(1);
  const auto& points = j->ReferencePoints();
  EXPECT_FLOAT_EQ(points[3].Target->Velocity().y, 0.0f);
  j->Jump(10);
  Frames(1);
  EXPECT_GT(points[3].Target->Velocity().y, 0.0f);
}

TEST_F(JellyTest, TheRigGoesWithTheJellyObject) {
  VnJellyObject* j = Jelly();
  Frames(1);
  // The rig is not a child of the jelly object, so destroying that object does not take it along
  // through the hierarchy; the component has to remove it.
  eng::Ref<eng::Object> root = j->ReferencePointRoot;
  rt().Destroy(jelly);
  Frames(1);
  EXPECT_EQ(root.Get(), nullptr);
}

TEST_F(JellyTest, MissingPartsAndMisnamedPointsAreReported) {
  eng::Object* bare = rt().CreateObject("bare");
  bare->AddComponent<VnJellyObject>();
  Frames(1);
  // The logged text says that there is no MeshFilter.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[VnJellyObject]: 没有 MeshFilter!"));

  eng::Object* o = rt().CreateObject("rigged");
  // Inactive so that ReferencePointRoot is assigned before the component wakes up; with it set,
  // the given rig is used and no default one is built.
  o->SetActive(false);
  eng::Mesh* mesh = eng::Mesh::Create(rt(), "m");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 2, 1});
  o->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh);
  eng::Object* rig = rt().CreateObject("rig");
  rt().CreateObject("MainPoint", rig);
  rt().CreateObject("MainPoint", rig);
  rt().CreateObject("Elbow", rig);
  rt().CreateObject("Point", rig)->GetTransform().SetLocalPosition({1, 0, 0});
  auto* j = o->AddComponent<VnJellyObject>();
  j->ReferencePointRoot = rig;
  o->SetActive(true);
  Frames(1);
  // The first message says that only one MainPoint is allowed, the second that a reference point
  // is misnamed and must be called MainPoint or Point.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[VnJellyObject]: 只能有一个 MainPoint !"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "[VnJellyObject]: 参考点命名错误，只能是 MainPoint 或 Point!"));
  // Both errors are survivable: Elbow is skipped, leaving one rim point, and of the two children
  // named MainPoint the later one, child 1, provides the main body.
  EXPECT_EQ(j->ReferencePoints().size(), 1u);
  EXPECT_EQ(j->MainRigidbody(), rig->Child(1)->GetComponent<eng::Rigidbody>());
  // With a single rim point a normalised row is just 1, whatever the distance.
  EXPECT_FLOAT_EQ(j->VertexWeights(1)[0], 1.0f);
}

}  // namespace
