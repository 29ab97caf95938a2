// Rect layout, canvases and scalers, conversions between the screen and rectangles.

#include <gtest/gtest.h>

#include <cmath>

#include "canvas_fixture.h"

namespace eng {
namespace {

using CanvasLayout = CanvasTest;

// Compares corners 0 and 2, the lower left and the upper right. These two fix a rectangle that is
// not rotated, so the other two go unchecked.
void ExpectCorners(const std::array<Vec3, 4>& c, Vec2 lo, Vec2 hi) {
  EXPECT_NEAR(c[0].x, lo.x, 1e-2f);
  EXPECT_NEAR(c[0].y, lo.y, 1e-2f);
  EXPECT_NEAR(c[2].x, hi.x, 1e-2f);
  EXPECT_NEAR(c[2].y, hi.y, 1e-2f);
}

TEST_F(CanvasLayout, AnOverlayCanvasSpansTheScreenWithWorldCornersInPixels) {
  ExpectCorners(canvas_object().GetComponent<RectTransform>()->GetWorldCorners(), Vec2(0), Vec2(1024, 768));
  auto* scaler = canvas_object().AddComponent<CanvasScaler>();
  scaler->ui_scale_mode = CanvasScaleMode::ScaleWithScreenSize;
  scaler->reference_resolution = Vec2(512, 384);
  rt().Service<Screen>().SetSize(2048, 1536);
  // The scaler and the new screen size take effect in the frame's layout, so the values below need
  // it.
  Frames(1);
  auto* rect = canvas_object().GetComponent<RectTransform>();
  EXPECT_EQ(rect->GetRect().Size(), Vec2(512, 384)) << "canvas units: the screen over the scale factor";
  ExpectCorners(rect->GetWorldCorners(), Vec2(0), Vec2(2048, 1536));
  EXPECT_FLOAT_EQ(canvas().ScaleFactor(), 4.0f);
  RectTransform* child = AddRect("child", Vec2(0), Vec2(100, 50));
  // The child is 100 x 50 canvas units around the screen's centre (1024, 768). At scale 4 that is
  // 400 x 200 pixels, so it reaches 200 and 100 to either side.
  ExpectCorners(child->GetWorldCorners(), Vec2(1024 - 200, 768 - 100), Vec2(1024 + 200, 768 + 100));
}

TEST_F(CanvasLayout, TheScalerMatchesWidthHeightOrABlendOfThem) {
  struct Case {
    Vec2 screen;
    float match;
    float factor;
  };
  // Each factor is the screen over the 800 x 600 reference. 1600 x 600 gives 2 by width and 1 by
  // height, and halfway between them is sqrt(2 * 1), the geometric mean, not 1.5. In the last row
  // the match of 7 is clamped to 1, so the height decides: 1200 / 600 = 2.
  const Case cases[] = {{{1600, 1200}, 0.0f, 2.0f},   {{1600, 1200}, 1.0f, 2.0f}, {{1600, 600}, 0.0f, 2.0f},
                        {{1600, 600}, 1.0f, 1.0f},    {{1600, 600}, 0.5f, std::sqrt(2.0f)}, {{400, 1200}, 7.0f, 2.0f}};
  // Belongs to no object: the factor depends on the scaler's fields and the size passed in, so no
  // canvas or frame is needed.
  CanvasScaler scaler;
  scaler.ui_scale_mode = CanvasScaleMode::ScaleWithScreenSize;
  scaler.reference_resolution = Vec2(800, 600);
  for (const Case& c : cases) {
    scaler.match_width_or_height = c.match;
    EXPECT_NEAR(scaler.ScaleFactorFor(c.screen), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y << " " << c.match;
  }
  scaler.ui_scale_mode = CanvasScaleMode::ConstantPixelSize;
  scaler.scale_factor = 1.5f;
  EXPECT_FLOAT_EQ(scaler.ScaleFactorFor(Vec2(10, 10)), 1.5f);
}

TEST_F(CanvasLayout, RectanglesAreLaidOutFromAnchorsPivotPositionAndSize) {
  RectTransform* parent = AddRect("parent", Vec2(0), Vec2(400, 200));
  struct Case {
    Vec2 anchor_min, anchor_max, pivot, position, size_delta;
    Rect rect;
    Vec2 local;
  };
  // The rect is measured from the pivot, the local position from the parent's. Third row: the
  // parent's top left is (-200, 100), plus (5, -5) gives (-195, 95), and a top-left pivot puts the
  // rect at (0, -30). Second row: with stretched anchors the size is the parent's plus size_delta,
  // 400 - 20 = 380.
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, Rect(-50, -25, 100, 50), {10, 20}},
      {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, Rect(-190, -90, 380, 180), {0, 0}},
      {{0, 1}, {0, 1}, {0, 1}, {5, -5}, {60, 30}, Rect(0, -30, 60, 30), {-195, 95}},
      {{0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 40}, Rect(-200, 0, 400, 40), {0, -90}},
  };
  for (const Case& c : cases) {
    RectTransform* r = AddRect("r", Vec2(0), Vec2(0), &parent->GetObject());
    r->SetAnchorMin(c.anchor_min);
    r->SetAnchorMax(c.anchor_max);
    r->SetPivot(c.pivot);
    r->SetSizeDelta(c.size_delta);
    r->SetAnchoredPosition(c.position);
    // No frame has run since the setters, so reading the values must already give the finished
    // layout.
    EXPECT_EQ(r->GetRect(), c.rect);
    EXPECT_EQ(Vec2(r->GetTransform().LocalPosition()), c.local);
    rt().DestroyImmediate(&r->GetObject());
  }
}

TEST_F(CanvasLayout, OffsetsAndSizesKeepTheOtherEdgeAndChildrenFollowAtOnce) {
  RectTransform* parent = AddRect("parent", Vec2(0), Vec2(400, 200));
  RectTransform* r = AddRect("r", Vec2(0), Vec2(0), &parent->GetObject());
  r->SetAnchorMin(Vec2(0));
  r->SetAnchorMax(Vec2(1));
  r->SetOffsetMin(Vec2(10, 20));
  r->SetOffsetMax(Vec2(-30, -40));
  // The parent's 400 x 200 less the insets: 400 - 10 - 30 and 200 - 20 - 40.
  EXPECT_EQ(r->GetRect().Size(), Vec2(360, 140));
  EXPECT_EQ(r->OffsetMin(), Vec2(10, 20));
  EXPECT_EQ(r->OffsetMax(), Vec2(-30, -40));
  // The anchors stay stretched, so a width of 100 is stored as 300 less than the parent's. That is
  // why widening the parent to 800 below gives 500 and not 100.
  r->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 100);
  EXPECT_FLOAT_EQ(r->GetRect().width, 100);
  RectTransform* corner = AddRect("corner", Vec2(0), Vec2(10, 10), &r->GetObject(), Vec2(1, 1));
  parent->SetSizeDelta(Vec2(800, 200));
  EXPECT_FLOAT_EQ(r->GetRect().width, 500);
  EXPECT_FLOAT_EQ(corner->GetTransform().LocalPosition().x, r->GetRect().XMax()) << "laid out with its parent";
}

TEST_F(CanvasLayout, AMoveOfTheTransformBecomesTheAnchoredPosition) {
  RectTransform* parent = AddRect("parent", Vec2(0), Vec2(400, 200));
  // The anchor is the middle of the parent's right edge, at x = 512 + 200 = 712 on screen.
  RectTransform* r = AddRect("r", Vec2(10, 0), Vec2(50, 50), &parent->GetObject(), Vec2(1, 0.5f));
  EXPECT_EQ(r->GetTransform().Position(), Vec3(512 + 200 + 10, 384, 0));
  r->GetTransform().SetPosition(Vec3(300, 100, 0));  // a world placement
  // The layout pass has to take the new place over into the anchored position. If it laid the
  // rectangle out from the old value, the move would be undone here.
  Frames(1);
  EXPECT_EQ(r->GetTransform().Position(), Vec3(300, 100, 0)) << "the layout kept it there";
  EXPECT_EQ(r->AnchoredPosition(), Vec2(300 - 712, 100 - 384));
  parent->SetSizeDelta(Vec2(600, 200));
  // The wider parent moves the anchor from 712 to 812, and the offset of 300 - 712 = -412 carries
  // over, giving 400.
  EXPECT_EQ(r->GetTransform().Position().x, 300 + 100) << "and it follows its anchor from there";
  r->SetAnchoredPosition(Vec2(-5, 0));
  Frames(1);
  EXPECT_EQ(r->GetTransform().Position(), Vec3(512 + 300 - 5, 384, 0)) << "a set anchored position still wins";
}

TEST_F(CanvasLayout, ScreenPointsMapIntoRectanglesAndTheSafeAreaIsAPixelRectangle) {
  RectTransform* r = AddRect("r", Vec2(100, 0), Vec2(200, 100));
  // The rectangle is centred at (612, 384), so a point 30 to the right and 20 below comes back as
  // (30, -20), measured from its pivot.
  auto local = ScreenPointToLocalPointInRectangle(*r, Vec2(612 + 30, 384 - 20), nullptr);
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 30, 1e-3f);
  EXPECT_NEAR(local->y, -20, 1e-3f);
  EXPECT_TRUE(RectangleContainsScreenPoint(*r, Vec2(700, 420), nullptr));
  EXPECT_FALSE(RectangleContainsScreenPoint(*r, Vec2(400, 384), nullptr));

  // A panel anchored to the safe area (as a notch-aware panel does) covers exactly it.
  Screen& screen = rt().Service<Screen>();
  screen.SetSafeArea(Rect(100, 0, 824, 768));
  Rect safe = screen.SafeArea();
  RectTransform* panel = AddRect("panel", Vec2(0), Vec2(0));
  // Anchors are fractions of the canvas, so the pixel edges are divided by the screen size. With a
  // size delta of zero the panel is exactly the area between its anchors, x from 100 to 924.
  panel->SetAnchorMin(Vec2(safe.x / 1024, safe.y / 768));
  panel->SetAnchorMax(Vec2(safe.XMax() / 1024, safe.YMax() / 768));
  ExpectCorners(panel->GetWorldCorners(), Vec2(100, 0), Vec2(924, 768));
}

}  // namespace
}  // namespace eng
