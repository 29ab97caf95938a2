// The safe-area fit: anchors from the safe area, the inset on tall screens, the axes left
// at full size, one fit (and one log line) per change, and the object without a rectangle.

#include "widgets/canvas/safe_area_canvas.h"

#include <gtest/gtest.h>

#include "engine/render/screen.h"
#include "tests/widgets/canvas/canvas_widget_fixture.h"

namespace {

using VENKO::MODULE::SafeAreaCanvas;

// These tests set a screen size or safe area, fit a rectangle to it and compare its anchors, which
// are the safe area's edges divided by the screen size. The screen must be set before Fit, which
// applies the first fit itself; later changes are picked up when frames run. Log lines count the
// fits.
class SafeAreaCanvasTest : public canvas_widget_test::CanvasWidgetTest {
 protected:
  eng::Screen& screen() { return rt().Service<eng::Screen>(); }
  SafeAreaCanvas* Fit(bool conform_x = true, bool conform_y = true) {
    rect = AddRect("SafeArea", eng::Vec2(0), eng::Vec2(0), nullptr, eng::Vec2(0));
    rect->SetAnchorMax(eng::Vec2(1));
    // Set the axes before creation, as scene data does.
    rect->GetObject().SetActive(false);
    auto* fit = rect->GetObject().AddComponent<SafeAreaCanvas>();
    fit->ConformX = conform_x;
    fit->ConformY = conform_y;
    // Activation runs the first fit at once, so callers can check the anchors without a frame.
    rect->GetObject().SetActive(true);
    return fit;
  }
  std::size_t FitLogs() {
    std::size_t n = 0;
    // Matching the start alone counts fits of any size, where Logged needs the whole text.
    for (const eng::LogRecord& r : log().Records()) n += r.text.starts_with("New safe area applied to SafeArea");
    return n;
  }
  void ExpectAnchors(eng::Vec2 lo, eng::Vec2 hi) {
    EXPECT_NEAR(rect->AnchorMin().x, lo.x, 1e-4f);
    EXPECT_NEAR(rect->AnchorMin().y, lo.y, 1e-4f);
    EXPECT_NEAR(rect->AnchorMax().x, hi.x, 1e-4f);
    EXPECT_NEAR(rect->AnchorMax().y, hi.y, 1e-4f);
  }
  eng::RectTransform* rect = nullptr;
};

TEST_F(SafeAreaCanvasTest, ATallLandscapeScreenIsInsetOnItsLongSides) {
  screen().SetSize(2340, 1080);  // 2.1667
  SafeAreaCanvas* fit = Fit();
  // The safe area covers the whole screen here, and the long axis loses 100 pixels at each end:
  // 2340 - 200 = 2140.
  EXPECT_EQ(fit->LastSafeArea, eng::Rect(100, 0, 2140, 1080));
  ExpectAnchors(eng::Vec2(100.0f / 2340, 0), eng::Vec2(2240.0f / 2340, 1));
  EXPECT_NEAR(rect->AnchorMin().x, 0.0427f, 1e-4f);
  EXPECT_EQ(Logged("New safe area applied to SafeArea: x=100, y=0, w=2140, h=1080 on full extents w=2340, h=1080"), 1u);
}

TEST_F(SafeAreaCanvasTest, AnOrdinaryScreenGetsItsWholeSafeArea) {
  screen().SetSize(1920, 1080);  // 1.7778
  Fit();
  ExpectAnchors(eng::Vec2(0), eng::Vec2(1));
  // The far edges are offset plus size: 48 + 1824 = 1872 and 24 + 1032 = 1056. At this screen
  // ratio no further inset is added.
  screen().SetSafeArea(eng::Rect(48, 24, 1824, 1032));
  Frames(1);
  ExpectAnchors(eng::Vec2(0.025f, 24.0f / 1080), eng::Vec2(1872.0f / 1920, 1056.0f / 1080));
}

TEST_F(SafeAreaCanvasTest, ATallPortraitScreenIsInsetAtTopAndBottom) {
  screen().SetSize(1080, 2340);
  Fit();
  ExpectAnchors(eng::Vec2(0, 100.0f / 2340), eng::Vec2(1, 2240.0f / 2340));
}

TEST_F(SafeAreaCanvasTest, AnAxisLeftUnconformedKeepsTheFullScreen) {
  screen().SetSize(2340, 1080);
  // With x conformed, this width would be inset by 100; left out, x stays 0 to 2340, while y runs
  // from 30 to 30 + 1000 = 1030.
  screen().SetSafeArea(eng::Rect(0, 30, 2340, 1000));
  Fit(false, true);
  ExpectAnchors(eng::Vec2(0, 30.0f / 1080), eng::Vec2(1, 1030.0f / 1080));
  EXPECT_EQ(Logged("New safe area applied to SafeArea: x=0, y=30, w=2340, h=1000 on full extents w=2340, h=1080"), 1u);
}

TEST_F(SafeAreaCanvasTest, ItFitsOncePerChangeNotEveryFrame) {
  screen().SetSize(1920, 1080);
  Fit();
  Frames(5);
  EXPECT_EQ(FitLogs(), 1u);
  // The turned screen again gives anchors from 0 to 1, yet it counts as a change and is fitted and
  // logged once.
  screen().SetSize(1080, 1920);  // turned to portrait
  Frames(3);
  EXPECT_EQ(FitLogs(), 2u);
  ExpectAnchors(eng::Vec2(0), eng::Vec2(1));
  screen().SetSize(2340, 1080);
  Frames(3);
  EXPECT_EQ(FitLogs(), 3u);
  ExpectAnchors(eng::Vec2(100.0f / 2340, 0), eng::Vec2(2240.0f / 2340, 1));
}

TEST_F(SafeAreaCanvasTest, AnObjectWithoutARectangleIsNamedAndDestroyed) {
  eng::Object* plain = rt().CreateObject("Plain");
  // The object is destroyed during the test, so the reference is asked instead of the raw pointer.
  eng::Ref<eng::Object> ref(plain);
  plain->AddComponent<SafeAreaCanvas>();
  // The message is there as soon as the component is added; the destruction is checked a frame
  // later.
  EXPECT_EQ(Logged("Cannot apply safe area - no RectTransform found on Plain"), 1u);
  Frames(1);
  EXPECT_FALSE(ref.Alive());
}

}  // namespace
