// The cutting component: pieces replace the object, mass shares by bounds volume, the push
// apart, light pieces thrown away, and the cut guard.

#include "toolkit/cutting/vn_cutting_tool.h"

#include <gtest/gtest.h>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_filter.h"
#include "engine/testing/engine_test.h"
#include "tests/toolkit/cutting/cut_meshes.h"
#include "toolkit/toolkit_types.h"

namespace {

// Registers the toolkit's component types before an object is made, and builds cuttable boxes
// through Cuttable.
class CuttingToolTest : public eng::testing::EngineTest {
 protected:
  CuttingToolTest() { RegisterToolkitTypes(rt().Types()); }

  // Makes an object at x = 10, by default a unit box, so a world plane and the object's local
  // frame differ. A plane holds the points where normal · p + distance = 0, so normal (1, 0, 0)
  // with distance -10 cuts at world x = 10, the object's middle.
  VnCuttingTool* Cuttable(float mass, eng::Mesh* mesh = nullptr) {
    eng::Object* o = rt().CreateObject("cake");
    // Kept inactive until the mesh, collider, body and mass are in place, so the cutting tool
    // becomes active on a complete object.
    o->SetActive(false);
    o->GetTransform().SetPosition({10, 0, 0});
    o->SetLayer(3);
    o->AddComponent<eng::MeshFilter>()->SetSharedMesh(mesh ? mesh : cut_test::MakeBox(rt()));
    o->AddComponent<eng::MeshCollider>()->SetConvex(true);
    body = o->AddComponent<eng::Rigidbody>();
    body->SetMass(mass);
    body->SetUseGravity(false);
    auto* tool = o->AddComponent<VnCuttingTool>();
    o->SetActive(true);
    return tool;
  }

  static float MassOf(VnCuttingTool* piece) { return piece->GetObject().GetComponent<eng::Rigidbody>()->Mass(); }

  // The body of the object Cuttable made last; a second call replaces it.
  eng::Rigidbody* body = nullptr;
};

// The plane runs through the middle of the box, so the null piece comes from the guard and not
// from a plane that misses. One frame later the same tool may be cut.
TEST_F(CuttingToolTest, APieceCannotBeCutBeforeItStarts) {
  VnCuttingTool* tool = Cuttable(1);
  EXPECT_FALSE(tool->CanCut());
  EXPECT_EQ(tool->Cut(eng::Plane(eng::Vec3(1, 0, 0), -10.0f)).piece0, nullptr);
  Frames(1);
  EXPECT_TRUE(tool->CanCut());
  EXPECT_FLOAT_EQ(tool->QueryVolume(), 1.0f);
  // The placed object has no push of its own.
  EXPECT_EQ(body->Velocity(), eng::Vec3(0.0f));
}

TEST_F(CuttingToolTest, MassIsSharedByBoundsVolumeAndALightPieceIsThrownAway) {
  VnCuttingTool* tool = Cuttable(1);
  Frames(1);
  // A Ref reads as null once its object is destroyed, so it can be asked about the original after
  // the cut, when the tool pointer must no longer be used.
  eng::Ref<eng::Object> original = tool->ObjectRef();
  // World plane x = 10.45: the object's local x = 0.45.
  const auto pieces = tool->Cut(eng::Plane(eng::Vec3(1, 0, 0), -10.45f));
  ASSERT_NE(pieces.piece0, nullptr);
  ASSERT_NE(pieces.piece1, nullptr);
  EXPECT_EQ(original.Get(), nullptr);
  // The unit box spans local x from -0.5 to 0.5. Side 0 lies behind the plane and is 0.95 wide,
  // side 1 is 0.05 wide, and the mass of 1 is split in that ratio.
  EXPECT_NEAR(MassOf(pieces.piece0), 0.95f, 1e-4f);
  EXPECT_NEAR(MassOf(pieces.piece1), 0.05f, 1e-4f);
  EXPECT_EQ(pieces.piece1->GetObject().Layer(), 3);
  // The pieces keep the original's position; their vertices stay in its local frame, so they line
  // up without being moved.
  EXPECT_EQ(pieces.piece1->GetTransform().Position(), eng::Vec3(10, 0, 0));
  EXPECT_EQ(pieces.piece1->GetObject().GetComponent<eng::MeshCollider>()->SharedMesh(),
            pieces.piece1->GetObject().GetComponent<eng::MeshFilter>()->SharedMesh());

  // The light piece is destroyed during this test, so both are held by Ref from here on.
  eng::Ref<eng::Object> heavy = pieces.piece0->ObjectRef();
  eng::Ref<eng::Object> light = pieces.piece1->ObjectRef();
  Frames(2);
  // The heavy piece is pushed away from the plane, the light one along its push plus the
  // discard direction; the push turns with the piece but ignores where it stands.
  const eng::Vec3 v0 = heavy->GetComponent<eng::Rigidbody>()->Velocity();
  const eng::Vec3 v1 = light->GetComponent<eng::Rigidbody>()->Velocity();
  EXPECT_LT(v0.x, 0.0f);
  EXPECT_NEAR(v0.y, 0.0f, 1e-5f);
  // The expected direction is the plane normal (1, 0, 0) plus the discard direction (1, 1, 1),
  // which is (2, 1, 1). Only directions are compared, so the size of the force does not matter
  // here.
  const eng::Vec3 dir = eng::Normalize(v1);
  EXPECT_NEAR(dir.x, eng::Normalize(eng::Vec3(2, 1, 1)).x, 1e-4f);
  EXPECT_NEAR(dir.y, eng::Normalize(eng::Vec3(2, 1, 1)).y, 1e-4f);
  EXPECT_TRUE(light->GetComponent<eng::MeshCollider>()->IsTrigger());
  EXPECT_FALSE(heavy->GetComponent<eng::MeshCollider>()->IsTrigger());
  EXPECT_FALSE(light->GetComponent<VnCuttingTool>()->CanCut());
  EXPECT_TRUE(heavy->GetComponent<VnCuttingTool>()->CanCut());
  EXPECT_EQ(light->GetComponent<VnCuttingTool>()->Cut(eng::Plane(eng::Vec3(0, 1, 0), 0.0f)).piece0, nullptr);

  // The two steps bracket the light piece's end: it is still there after 1.9 s and gone after 2.1
  // s, while the heavy piece stays.
  Advance(1.9f);
  EXPECT_NE(light.Get(), nullptr);
  Advance(0.2f);
  EXPECT_EQ(light.Get(), nullptr);
  EXPECT_NE(heavy.Get(), nullptr);
}

TEST_F(CuttingToolTest, APieceAtTheMinimumMassIsThrownAwayWithItsPushScaled) {
  // A box 1 x 0.5 x 2 (volume 1) cut at local x = 0.25: the pieces have exactly 3/4 and 1/4.
  VnCuttingTool* tool = Cuttable(1, cut_test::MakeBox(rt(), {-0.5f, -0.25f, -1}, {0.5f, 0.25f, 1}));
  // The limit equals the light piece's mass, which shows that a mass exactly at the limit counts
  // as light. Quarters are exact in binary, so rounding does not tip the comparison. Both settings
  // are made on the original before the cut, and the piece follows them.
  tool->DiscardMinMass = 0.25f;
  tool->DiscardForceScale = 3;
  Frames(1);
  const auto pieces = tool->Cut(eng::Plane(eng::Vec3(1, 0, 0), -10.25f));
  ASSERT_NE(pieces.piece1, nullptr);
  EXPECT_FLOAT_EQ(MassOf(pieces.piece0), 0.75f);
  EXPECT_FLOAT_EQ(MassOf(pieces.piece1), 0.25f);
  eng::Rigidbody* light = pieces.piece1->GetObject().GetComponent<eng::Rigidbody>();
  Frames(2);  // one physics step of 0.02 s after the push
  EXPECT_FALSE(pieces.piece1->CanCut());
  // Force = (push + (1, 1, 1)) x scale x mass, so the speed gained is (2, 1, 1) x 3 x 0.02.
  EXPECT_NEAR(eng::Magnitude(light->Velocity()), eng::Magnitude(eng::Vec3(2, 1, 1)) * 3 * 0.02f, 1e-3f);
}

// A mass of 0.05 is what got a piece thrown away in the test above. Here the object did not come
// from a cut, so it stays solid, can be cut and has no pending DoDestroy.
TEST_F(CuttingToolTest, ALightObjectPlacedInTheSceneIsNeverThrownAway) {
  VnCuttingTool* tool = Cuttable(0.05f);
  Frames(1);
  EXPECT_TRUE(tool->CanCut());
  EXPECT_FALSE(tool->GetObject().GetComponent<eng::MeshCollider>()->IsTrigger());
  EXPECT_FALSE(tool->IsInvoking("DoDestroy"));
}

// A quad has no depth, so its bounds volume is 0 and a share by volume would be 0 / 0. Each piece
// takes the full mass of 1 instead, and so neither is discarded as too light.
TEST_F(CuttingToolTest, AFlatObjectGivesEachPieceItsWholeMass) {
  VnCuttingTool* tool = Cuttable(1, eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Quad));
  Frames(1);
  EXPECT_FLOAT_EQ(tool->QueryVolume(), 0.0f);
  const auto pieces = tool->Cut(eng::Plane(eng::Vec3(1, 0, 0), -10.0f));
  ASSERT_NE(pieces.piece0, nullptr);
  EXPECT_FLOAT_EQ(MassOf(pieces.piece0), 1.0f);
  EXPECT_FLOAT_EQ(MassOf(pieces.piece1), 1.0f);
  Frames(1);
  EXPECT_TRUE(pieces.piece0->CanCut());
  EXPECT_TRUE(pieces.piece1->CanCut());
}

TEST_F(CuttingToolTest, ARotatedObjectIsCutInItsOwnFrame) {
  VnCuttingTool* tool = Cuttable(1);
  tool->GetTransform().SetRotation(eng::QuatAngleAxis(90, {0, 1, 0}));
  Frames(1);
  // World x = 10.25 is a quarter of the way in along the object's local z axis.
  const auto pieces = tool->Cut(eng::Plane(eng::Vec3(1, 0, 0), -10.25f));
  ASSERT_NE(pieces.piece0, nullptr);
  EXPECT_NEAR(MassOf(pieces.piece0), 0.75f, 1e-4f);
  EXPECT_NEAR(MassOf(pieces.piece1), 0.25f, 1e-4f);
  // The inverse rotation takes the world normal into the object's frame, where CutForceDir is
  // kept. A quarter turn about y lays world x along local z, and the last check confirms this
  // whichever sign it has.
  const eng::Vec3 local_normal = eng::Rotate(eng::Inverse(eng::QuatAngleAxis(90, {0, 1, 0})), {1, 0, 0});
  EXPECT_TRUE(eng::ApproxEqual(pieces.piece1->CutForceDir(), local_normal, 1e-5f));
  EXPECT_NEAR(std::abs(local_normal.z), 1.0f, 1e-5f);
}

// Both incomplete objects report the same error: one has neither part, the other lacks the
// collider.
TEST_F(CuttingToolTest, MissingPartsAreReported) {
  eng::Object* o = rt().CreateObject("bare");
  o->AddComponent<VnCuttingTool>();
  Frames(1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Need MeshFilter and MeshCollider!"));
  // With no mesh to measure the volume is 1, unlike the 0 of a flat mesh.
  EXPECT_FLOAT_EQ(o->GetComponent<VnCuttingTool>()->QueryVolume(), 1.0f);

  // Without this the first object's message would satisfy the second check.
  log().Clear();
  eng::Object* filtered = rt().CreateObject("no collider");
  filtered->AddComponent<eng::MeshFilter>()->SetSharedMesh(cut_test::MakeBox(rt()));
  filtered->AddComponent<VnCuttingTool>();
  Frames(1);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Need MeshFilter and MeshCollider!"));
}

}  // namespace
