// Unit conversions, screen queries, physics hit tests and the mesh operations of YxUtils.

#include <gtest/gtest.h>

#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_tools.h"
#include "framework/behaviours/dev_draw.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/basics_fixture.h"

namespace {

// Sets up a screen of known size, a camera on the z axis and a few colliders or meshes, then
// checks the unit conversions, screen queries, hit tests and mesh helpers of YxUtils against
// numbers worked out by hand. Screen size, dots per inch, UI root and main camera are state of the
// runtime that the helpers look up themselves, so a test creates or leaves out each of them before
// the call. The hit tests also write into a record passed by the caller, whose content is checked
// on success and on failure.
class ScreenAndHitsTest : public basics_test::BasicsTest {
 protected:
  // The fixed size is the base of the numbers below: the centre is pixel (512, 384), and a UI root
  // 1536 units high gives 1536 / 768 = 2 units a pixel.
  ScreenAndHitsTest() { screen().SetSize(1024, 768); }
  eng::Screen& screen() { return rt().Service<eng::Screen>(); }
  // A perspective main camera at the origin looking along +z.
  eng::Camera* MainCamera() {
    eng::Object* o = rt().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    return o->AddComponent<eng::Camera>();
  }
  // The collider keeps its default size. The tests count on half an extent of 0.5, so a box at z =
  // 10 has its near face at 9.5.
  eng::BoxCollider* Box(const char* name, eng::Vec3 at) {
    eng::Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(at);
    return o->AddComponent<eng::BoxCollider>();
  }
  // A ray from the main camera through this pixel runs straight along +z and meets every box
  // placed on that axis.
  static constexpr eng::Vec3 kCentre{512, 384, 0};
};

TEST_F(ScreenAndHitsTest, DensityUnitsFollowTheScreensDotsPerInchAndPassThroughAtZero) {
  // A density of 320 gives a factor of 320 / 160 = 2, so 10 units become 20 pixels and the way
  // back halves them.
  screen().SetDpi(320);
  EXPECT_FLOAT_EQ(YxUtils::Dp2Pixel(10.0f), 20.0f);
  EXPECT_FLOAT_EQ(YxUtils::Pixel2Dp(20.0f), 10.0f);
  EXPECT_EQ(YxUtils::Dp2Pixel(eng::Vec2(1, 2)), eng::Vec2(2, 4));
  EXPECT_EQ(YxUtils::Pixel2Dp(eng::Vec3(2, 4, 6)), eng::Vec3(1, 2, 3));
  // A density of zero must act as a factor of 1 in both directions; used as it is, it would give
  // zero one way and a division by zero the other.
  screen().SetDpi(0);
  EXPECT_FLOAT_EQ(YxUtils::Dp2Pixel(10.0f), 10.0f);
  EXPECT_FLOAT_EQ(YxUtils::Pixel2Dp(20.0f), 20.0f);
  EXPECT_EQ(YxUtils::Dp2Pixel(eng::Vec3(1, 2, 3)), eng::Vec3(1, 2, 3));
}

TEST_F(ScreenAndHitsTest, GuiUnitsNeedAnActiveUiRootAndPassThroughWithoutOne) {
  EXPECT_FLOAT_EQ(YxUtils::Pixel2Gui(10.0f), 10.0f);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Pixel2Gui: not found UIRoot."));
  EXPECT_EQ(YxUtils::Gui2Pixel(eng::Vec2(3, 4)), eng::Vec2(3, 4));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "Gui2Pixel: not found UIRoot."));

  eng::CreateUiRoot(rt(), 1536);  // 1536 units on a 768-pixel screen: 2 units a pixel
  // The calls made without a root logged the very text that the last check looks for, so the log
  // has to be emptied first.
  log().Clear();
  EXPECT_FLOAT_EQ(YxUtils::Pixel2Gui(10.0f), 20.0f);
  EXPECT_EQ(YxUtils::Pixel2Gui(eng::Vec3(1, 2, 3)), eng::Vec3(2, 4, 6));
  EXPECT_FLOAT_EQ(YxUtils::Gui2Pixel(20.0f), 10.0f);
  EXPECT_FALSE(log().Contains("not found UIRoot"));
}

TEST_F(ScreenAndHitsTest, ScreenQueriesUseTheUiCameraBelowAUiRootAndTheMainCameraElsewhere) {
  eng::Camera* main = MainCamera();
  eng::UiRoot* root = eng::CreateUiRoot(rt(), 1536);
  eng::Object* widget = eng::AddChild(rt(), &root->GetObject(), "widget");
  eng::Object* prop = rt().CreateObject("prop");
  // On the camera's axis the prop projects to pixel (512, 384), which doubles to (1024, 768) in UI
  // units.
  prop->GetTransform().SetPosition({0, 0, 10});
  eng::Object* side = rt().CreateObject("side");
  side->GetTransform().SetPosition({1, 0, 10});

  EXPECT_EQ(YxUtils::QueryCamera(widget), eng::UiCamera::Main(rt())->GetCamera());
  EXPECT_EQ(YxUtils::QueryCamera(prop), main);
  const eng::Vec3 p = YxUtils::QueryPositionInScreen(prop);
  EXPECT_NEAR(p.x, 1024, 1e-2f) << "the screen centre in UI units";
  EXPECT_NEAR(p.y, 768, 1e-2f);
  // The prop is ten units in front of the camera, so a zero here means that the projected depth is
  // dropped.
  EXPECT_EQ(p.z, 0.0f);
  // The prop projects to x = 512 and both objects share the same height, so this horizontal offset
  // is the whole distance in pixels. It is doubled below for UI units.
  const float pixels = main->WorldToScreenPoint({1, 0, 10}).x - 512;
  EXPECT_NEAR(YxUtils::QueryDistanceInScreen(prop, side), pixels * 2, 1e-2f);
}

TEST_F(ScreenAndHitsTest, ANearerColliderHidesTheObjectUnlessEveryHitCounts) {
  eng::Camera* camera = MainCamera();
  eng::BoxCollider* front = Box("front", {0, 0, 5});
  eng::BoxCollider* back = Box("back", {0, 0, 10});
  eng::Object* target = &back->GetObject();

  eng::RaycastHit hit;
  // The final false lets only the nearest hit count. The ray meets front at z = 4.5 before back at
  // 9.5, so the test for back fails although the ray would go through it.
  EXPECT_FALSE(YxUtils::IsScreenPointHitGameObject(kCentre, target, camera, hit, false));
  EXPECT_EQ(hit.object.Get(), &front->GetObject()) << "the record keeps the nearest hit";
  EXPECT_TRUE(YxUtils::IsScreenPointHitGameObject(kCentre, target, camera, hit, true));
  EXPECT_EQ(hit.object.Get(), target);
  EXPECT_NEAR(hit.point.z, 9.5f, 1e-4f);
  EXPECT_TRUE(YxUtils::IsScreenPointHitGameObject(kCentre, &front->GetObject()));
  EXPECT_TRUE(YxUtils::IsScreenPointHitGameObject(kCentre, target, true)) << "the main camera by default";
  // This pixel is close to a corner of the screen, where the ray passes both boxes. Counting every
  // hit does not help when there is none on the target.
  EXPECT_FALSE(YxUtils::IsScreenPointHitGameObject(eng::Vec3(10, 10, 0), target, camera, true));

  // The point is the centre of back itself, yet front lies between it and the camera. A world
  // point is thus judged by what the camera sees there, under the same nearest-hit rule as a
  // screen point.
  EXPECT_FALSE(YxUtils::IsWorldPointHitGameObject({0, 0, 10}, target, hit));
  EXPECT_TRUE(YxUtils::IsWorldPointHitGameObject({0, 0, 10}, target, camera, true));

  // The hit tests leave lines in the runtime's debug drawing. Only the latest one is checked for
  // its colour and duration.
  ASSERT_FALSE(DebugDraw::Of(rt()).Lines().empty());
  EXPECT_EQ(DebugDraw::Of(rt()).Lines().back().color, eng::Color::kRed);
  EXPECT_EQ(DebugDraw::Of(rt()).Lines().back().duration, 1.0f);
}

TEST_F(ScreenAndHitsTest, WithoutACameraTheHitTestsFailAndClearTheRecord) {
  Box("box", {0, 0, 5});
  eng::RaycastHit hit;
  // A marker value: a record left untouched would still hold 42, so zero shows that it is cleared
  // even though no ray can be cast. It is set again before the second call for the same reason.
  hit.distance = 42;
  EXPECT_FALSE(YxUtils::IsScreenPointHitGameObject(kCentre, nullptr, nullptr, hit, true));
  EXPECT_EQ(hit.distance, 0.0f);
  hit.distance = 42;
  EXPECT_FALSE(YxUtils::IsWorldPointHitGameObject({0, 0, 5}, nullptr, hit));
  EXPECT_EQ(hit.distance, 0.0f);
}

TEST_F(ScreenAndHitsTest, TheClosestHitUnderAPointHonoursTheMaskAndTheDistance) {
  MainCamera();
  eng::BoxCollider* front = Box("front", {0, 0, 5});
  // Front gets a layer of its own so that the mask ~(1 << 8) takes out this box alone and lets the
  // ray reach back.
  front->GetObject().SetLayer(8);
  eng::BoxCollider* back = Box("back", {0, 0, 10});
  eng::RaycastHit hit;
  // A mask of -1 has all bits set and accepts every layer.
  ASSERT_TRUE(YxUtils::ScreenPointRaycastClosestPoint(eng::Vec2(512, 384), hit, -1));
  EXPECT_EQ(hit.object.Get(), &front->GetObject());
  ASSERT_TRUE(YxUtils::ScreenPointRaycastClosestPoint(eng::Vec2(512, 384), hit, ~(1 << 8)));
  EXPECT_EQ(hit.object.Get(), &back->GetObject());
  // With front masked out, the next surface is the face of back at z = 9.5, beyond the limit of 5.
  // The record still held back from the previous call, so the null object below shows that a miss
  // clears it.
  EXPECT_FALSE(YxUtils::ScreenPointRaycastClosestPoint(eng::Vec2(512, 384), hit, ~(1 << 8), 5.0f));
  EXPECT_EQ(hit.object.Get(), nullptr);
}

TEST_F(ScreenAndHitsTest, MeshCollidersOfTheActiveSubtreeBecomeOneOnTheTarget) {
  eng::Object* target = rt().CreateObject("target");
  target->GetTransform().SetPosition({10, 0, 0});
  const auto child_with_quad = [&](const char* name, eng::Vec3 local) {
    eng::Object* o = rt().CreateObject(name, target);
    o->GetTransform().SetLocalPosition(local);
    o->AddComponent<eng::MeshCollider>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Quad));
    return o;
  };
  eng::Object* a = child_with_quad("a", {0, 0, 0});
  eng::Object* b = child_with_quad("b", {0, 5, 0});
  eng::Object* off = child_with_quad("off", {0, 9, 0});
  // If this child were counted, the vertices would number 12 instead of 8 and the top would lie at
  // 9.5 instead of 5.5.
  off->SetActive(false);
  a->AddComponent<eng::Rigidbody>()->SetKinematic(true);

  eng::MeshCollider* combined = YxUtils::CombineMeshCollidersToTarget(target);
  ASSERT_NE(combined, nullptr);
  EXPECT_EQ(&combined->GetObject(), target);
  const eng::Mesh* mesh = combined->SharedMesh();
  ASSERT_NE(mesh, nullptr);
  // Two active quads with four vertices each.
  EXPECT_EQ(mesh->VertexCount(), 8);
  // Starts below every vertex of the quads, so the loop's result comes from the mesh. The highest
  // edge belongs to b: 5 for its offset plus 0.5 for half a quad.
  float top = -1;
  for (eng::Vec3 v : mesh->Vertices()) top = std::max(top, v.y);
  EXPECT_FLOAT_EQ(top, 5.5f) << "in the target's own space";
  // The old components are looked for only after a frame has run, so the test asks for their
  // removal by then and not within the call itself.
  Frames(1);
  EXPECT_EQ(a->GetComponent<eng::MeshCollider>(), nullptr);
  EXPECT_EQ(a->GetComponent<eng::Rigidbody>(), nullptr);
  EXPECT_EQ(b->GetComponent<eng::MeshCollider>(), nullptr);
  EXPECT_NE(off->GetComponent<eng::MeshCollider>(), nullptr) << "inactive objects are left alone";
}

TEST_F(ScreenAndHitsTest, CombiningCanKeepTheRigidBodies) {
  eng::Object* target = rt().CreateObject("target");
  eng::Object* part = rt().CreateObject("part", target);
  part->AddComponent<eng::MeshCollider>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Box));
  part->AddComponent<eng::Rigidbody>()->SetKinematic(true);
  // The second argument switches off the removal of rigid bodies, which the test above gets by
  // default.
  YxUtils::CombineMeshCollidersToTarget(target, false);
  Frames(1);
  EXPECT_NE(part->GetComponent<eng::Rigidbody>(), nullptr);
}

TEST_F(ScreenAndHitsTest, WorldBoundsEncloseMeshesChildPositionsAndTheOriginForInactiveChildren) {
  eng::Object* go = rt().CreateObject("go");
  go->GetTransform().SetPosition({10, 0, 0});
  go->GetTransform().SetLocalScale({2, 2, 2});
  go->AddComponent<eng::MeshFilter>()->SetSharedMesh(eng::Mesh::CreatePrimitive(rt(), eng::PrimitiveType::Box));
  eng::Object* point = rt().CreateObject("point", go);
  point->GetTransform().SetLocalPosition({0, 3, 0});  // world (10, 6, 0)

  // The unit box is doubled by the scale and reaches one unit to each side of (10, 0, 0). The
  // child has no mesh, but its position alone lifts the top from 1 to 6.
  eng::Bounds b = YxUtils::CalcGamaObjectBoundsInWorld(go);
  EXPECT_EQ(b.Min(), eng::Vec3(9, -1, -1));
  EXPECT_EQ(b.Max(), eng::Vec3(11, 6, 1));

  // This child really stands at (10, 0, 0), inside the box, so its own position would change
  // nothing. Only counting it as the origin can pull the smallest x from 9 to 0.
  rt().CreateObject("off", go)->SetActive(false);
  b = YxUtils::CalcGamaObjectBoundsInWorld(go);
  EXPECT_EQ(b.Min(), eng::Vec3(0, -1, -1)) << "an inactive child counts as the world origin";

  // When the object itself is inactive, its mesh and children no longer count and the result is an
  // empty box at the origin.
  go->SetActive(false);
  b = YxUtils::CalcGamaObjectBoundsInWorld(go);
  EXPECT_EQ(b.center, eng::Vec3(0));
  EXPECT_EQ(b.Size(), eng::Vec3(0));
}

}  // namespace
