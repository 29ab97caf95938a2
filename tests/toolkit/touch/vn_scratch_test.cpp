// Scratch ribbons: the path and its vertex count, code strokes, one ribbon per finger (never
// taken by another), swipes across a target, switching off, and the ribbon on the picture.

#include "toolkit/effects/vn_scratch.h"

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/capture.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using eng::Vec2;

TEST(ScratchRender, VertexCountIsTwelveNMinusTwentyFourAndThePathKeepsTwelve) {
  struct Case { int points, vertexes; } cases[] = {{2, 0}, {3, 12}, {7, 60}, {12, 120}, {13, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    VnScratchRender r;
    for (int i = 0; i < c.points; ++i) r.AddNewPoint(Vec2(0.1f * i, 0.5f + 0.01f * (i % 2)));
    EXPECT_EQ(r.BuildVertexes(), c.vertexes);
    EXPECT_EQ(r.CanRender(), c.points > 2);
    EXPECT_EQ(r.PointCount(), std::min(c.points, 12));
  }
  VnScratchRender r;
  for (int i = 0; i < 13; ++i) r.AddNewPoint(Vec2(static_cast<float>(i), 0));
  EXPECT_EQ(r.Paths().front(), Vec2(1, 0));  // the oldest went
}

TEST(ScratchRender, ACodeStrokeHasTwelveEvenPointsAndAWideningMirroredRibbon) {
  VnScratchRender r;
  r.SetProperties(nullptr, 0.12f, 0.05f, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, 0.5f, 1, 0.001f);
  r.AddScratch({0.2f, 0.5f}, {0.8f, 0.5f});
  ASSERT_EQ(r.PointCount(), 12);
  for (int i = 0; i < 12; ++i) EXPECT_NEAR(r.Paths()[i].x, 0.2f + i * 0.6f / 11, 1e-6f);
  ASSERT_EQ(r.BuildVertexes(), 120);
  // Tail triangle: the tail (blended colour), the centre line, the left edge of segment 1,
  // which lies 1/12 of the width to the left (up, for a stroke to the right).
  EXPECT_EQ(r.Vertex(0).position, eng::Vec3(0.2f, 0.5f, 0.5f));
  EXPECT_NEAR(r.Vertex(0).color.b, 0.5f, 1e-6f);
  EXPECT_NEAR(r.Vertex(2).position.y, 0.5f + 0.01f, 1e-6f);
  EXPECT_EQ(r.Vertex(2).color, eng::Color(1, 0, 0, 1));
  // The head's tip lies the forward length beyond the last point.
  const int head = 3 + 6 * 9;
  EXPECT_NEAR(r.Vertex(head + 1).position.x, 0.8f + 0.05f, 1e-6f);
  EXPECT_NEAR(r.Vertex(head + 2).position.y, 0.5f + 10.0f / 12 * 0.12f, 1e-5f);
  EXPECT_NEAR(r.Vertex(head + 5).position.y, 0.5f - 10.0f / 12 * 0.12f, 1e-5f);
  // The last triangle: the right edge of segment 1.
  EXPECT_NEAR(r.Vertex(119).position.y, 0.5f - 0.01f, 1e-6f);
  EXPECT_EQ(r.Vertex(119).color, eng::Color(0, 0, 1, 1));
}

class ScratchTest : public toolkit_test::ToolkitTest {
 protected:
  ScratchTest() {
    eng::RegisterPhysicsTypes(rt().Types());
    eng::ConnectEngineModules(rt());
    main_camera->GetObject().AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
    scratch = main_camera->GetObject().AddComponent<VnScratch>();
    scratch->OnScratchDragBegin.Add([this](VnScratch*) { seen += "begin "; });
    scratch->OnScratchDragEnd.Add([this](VnScratch*) { seen += "end "; });
    scratch->OnTriggerHit.Add([this](Vec2, Vec2, eng::Object*) { seen += "hit "; });
    scratch->DieoutTime = 100;  // the path stays while the test looks at it
    Frames(1);
  }
  void Swipe(int id, Vec2 from, Vec2 to) {
    in().PressTouch(id, from);
    Frames(1);
    for (int i = 1; i <= 4; ++i) {
      in().MoveTouch(id, from + (to - from) * (i / 4.0f));
      Frames(1);
    }
  }
  VnScratch* scratch = nullptr;
  std::string seen;
};

TEST_F(ScratchTest, EachFingerKeepsItsOwnRibbon) {
  Swipe(1, {100, 100}, {400, 100});
  Swipe(2, {100, 600}, {400, 600});
  ASSERT_EQ(scratch->Renders().size(), 2u);
  EXPECT_EQ(scratch->Renders()[0]->Tag, 1);
  EXPECT_EQ(scratch->Renders()[1]->Tag, 2);
  EXPECT_NEAR(scratch->Renders()[0]->Paths().back().y, 100.0f / 768, 1e-5f);
  EXPECT_NEAR(scratch->Renders()[1]->Paths().back().y, 600.0f / 768, 1e-5f);
  in().ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(scratch->Renders()[0]->Tag, VnScratchRender::kNoTag);
  EXPECT_EQ(seen, "begin begin end ");
}

TEST_F(ScratchTest, AFreshFingerNeverTakesARibbonAnotherFingerOwns) {
  // A finger whose drag has only just started holds fewer than 3 points.
  in().PressTouch(1, {100, 100});
  Frames(1);
  in().MoveTouch(1, {140, 100});
  Frames(1);
  ASSERT_EQ(scratch->Renders()[0]->Tag, 1);
  ASSERT_LT(scratch->Renders()[0]->PointCount(), 3);
  Swipe(2, {100, 600}, {400, 600});
  ASSERT_EQ(scratch->Renders().size(), 2u);
  EXPECT_EQ(scratch->Renders()[0]->Tag, 1);
  EXPECT_EQ(scratch->Renders()[1]->Tag, 2);
}

TEST_F(ScratchTest, ASwipeAcrossTheTargetIsReportedOncePerStep) {
  eng::Object* target = rt().CreateObject("fruit");
  target->GetTransform().SetPosition({0, 0, 0});
  target->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
  scratch->HitTarget = target;
  Swipe(1, {200, 384}, {1000, 384});  // steps of 200 pixels; one crosses the target
  EXPECT_EQ(seen, "begin hit ");
}

TEST_F(ScratchTest, AHugeFingerJumpEndsItsHitSamplesAndLaterSwipesStillHit) {
  eng::Object* target = rt().CreateObject("fruit");
  target->AddComponent<eng::SphereCollider>()->SetRadius(0.5f);
  scratch->HitTarget = target;
  // Past 2^27 pixels a float distance plus 8 is the same distance.
  in().PressTouch(1, {100, 100});
  Frames(1);
  in().MoveTouch(1, {100 + 268435456.0f, 100});
  Frames(1);
  in().ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(seen, "begin end ");
  Swipe(2, {200, 384}, {1000, 384});
  EXPECT_EQ(seen, "begin end begin hit ");
}

TEST_F(ScratchTest, SwitchingOffClearsEveryRibbonAndTheTouchPlane) {
  scratch->AddScratch({0.2f, 0.5f}, {0.8f, 0.5f});
  Swipe(1, {100, 100}, {400, 100});
  scratch->SetIsEnable(false);
  EXPECT_EQ(scratch->Renders()[0]->PointCount(), 0);
  EXPECT_EQ(scratch->HitScratchs()[0]->PointCount(), 0);
  EXPECT_FALSE(main_camera->GetObject().GetComponent<eng::BoxCollider>()->Enabled());
}

TEST_F(ScratchTest, TheRibbonIsDrawnOnThePicture) {
  scratch->AddScratch({0.2f, 0.5f}, {0.8f, 0.5f}, 0.1f, 0.01f, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, 0, 100,
                      0.001f);
  const eng::Image shot = eng::CaptureScreen(rt());
  EXPECT_TRUE(Same(shot.GetPixel(700, 384), eng::Color(1, 1, 1, 1)));
  EXPECT_TRUE(Same(shot.GetPixel(700, 600), toolkit_test::kRed));
  EXPECT_TRUE(Same(shot.GetPixel(100, 384), toolkit_test::kRed));
}

}  // namespace
