// Side-docking: the shown and hidden positions of every side from the widget's own bounds,
// docking under the side's anchor, slides that replace each other, and fades.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/object.h"
#include "engine/core/layers.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/keep_side_widget.h"

namespace {

using eng::AnchorSide;
using eng::Vec2;
using eng::Vec3;

// Positions go through world matrices, so they land within a hair of the exact values.
::testing::AssertionResult Near(Vec2 actual, Vec2 expected) {
  // Both axes must be off by less than 0.001. A NaN coordinate fails too, because its comparison
  // is false.
  if (std::abs(actual.x - expected.x) < 1e-3f && std::abs(actual.y - expected.y) < 1e-3f)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                       << expected.y << ")";
}

// Tests build a widget with Make, dock or move it, and read the result through Local, which is
// relative to the current parent. Callbacks made by Note leave their order in `calls`.
class SideWidget : public widget_test::WidgetTest {
 protected:
  // A 200 x 100 widget (half size (100, 50)) whose bounds are centred on `centre`.
  KeepSideWidget* Make(Vec2 centre = Vec2(0.0f), Vec2 offset = Vec2(0.0f)) {
    eng::Object* o = rt().CreateObject("Side");
    // The object's own 2 x 2 widget lies inside Body's rectangle for the centres used here, so
    // Body alone sets the bounds.
    o->AddComponent<eng::UiWidget>()->SetDimensions(2, 2);
    auto* body = eng::AddWidget<eng::UiWidget>(o, 0, "Body");
    body->SetDimensions(200, 100);
    body->GetTransform().SetLocalPosition(Vec3(centre, 0.0f));
    auto* side = o->AddComponent<KeepSideWidget>();
    side->offset = offset;
    return side;
  }
  static Vec2 Local(KeepSideWidget* w) { return Vec2(w->GetTransform().LocalPosition()); }
  // The returned callback holds its own copy of the label and writes "label:object name", e.g.
  // "in:Side", so a test sees which move ended and on which sender.
  KeepSideWidget::EventKeepSideWidget Note(std::string what) {
    return [this, what](KeepSideWidget* sender) { calls.Add(what + ":" + sender->GetObject().GetName()); };
  }
};

TEST_F(SideWidget, EverySideHasItsShownAndHiddenPositions) {
  struct Case {
    AnchorSide side;
    Vec2 shown, hidden;
  };
  const Vec2 offset(10, 5);
  // Shown, the half size (100, 50) pushes the widget inwards from its anchor. Hidden, the corners
  // change y and keep x: BottomLeft goes from (100, 50) to (100, -50), which with the offset is
  // (110, 55) and (110, -45). Left and Right slide along x instead, and Center has one place for
  // both.
  const Case cases[] = {
      {AnchorSide::BottomLeft, {100, 50}, {100, -50}}, {AnchorSide::Left, {100, 0}, {-100, 0}},
      {AnchorSide::TopLeft, {100, -50}, {100, 50}},    {AnchorSide::Top, {0, -50}, {0, 50}},
      {AnchorSide::TopRight, {-100, -50}, {-100, 50}}, {AnchorSide::Right, {-100, 0}, {100, 0}},
      {AnchorSide::BottomRight, {-100, 50}, {-100, -50}}, {AnchorSide::Bottom, {0, 50}, {0, -50}},
      {AnchorSide::Center, {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(eng::AnchorSideName(c.side)));
    KeepSideWidget* w = Make(Vec2(0.0f), offset);
    w->PlaceToSide(c.side, true);
    EXPECT_EQ(w->GetObject().Parent(), rt().Find("UI Root/Screen_" + std::string(eng::AnchorSideName(c.side))));
    EXPECT_TRUE(Near(Local(w), c.shown + offset));
    EXPECT_EQ(w->GetTransform().LocalPosition().z, 0.0f);
    w->PlaceToSide(c.side, false);
    EXPECT_TRUE(Near(Local(w), c.hidden + offset));
  }
}

TEST_F(SideWidget, TheBoundsCentreIsTakenAwayAndAnUnknownSideGivesTheOffset) {
  KeepSideWidget* w = Make(Vec2(30, -20), Vec2(10, 0));
  w->PlaceToSide(AnchorSide::Left, true);
  // Centre (30, -20) is subtracted first: x is -30 + 100 + 10 = 80 shown and -30 - 100 + 10 = -120
  // hidden, with y at 20 in both.
  EXPECT_TRUE(Near(Local(w), Vec2(-30 + 100 + 10, 20)));
  EXPECT_TRUE(Near(w->HideLocalPosition(), Vec2(-30 - 100 + 10, 20)));
  // Writing the field moves nothing; the two getters work from its current value. For a value
  // outside the enum even the bounds centre drops out, which leaves the bare offset.
  w->side = static_cast<AnchorSide>(42);
  EXPECT_TRUE(Near(w->ShowLocalPosition(), Vec2(10, 0)));
  EXPECT_TRUE(Near(w->HideLocalPosition(), Vec2(10, 0)));
}

TEST_F(SideWidget, DockingTakesTheAnchorsLayerAndResetsTheTransform) {
  KeepSideWidget* w = Make();
  w->GetTransform().SetLocalScale(Vec3(3));
  w->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 40));
  w->PlaceToSide(AnchorSide::Top);
  EXPECT_EQ(w->GetObject().Layer(), eng::LayerTable::kUI);
  EXPECT_EQ(w->GetTransform().LocalScale(), Vec3(1));
  EXPECT_EQ(w->GetTransform().LocalRotation(), eng::Quat(1, 0, 0, 0));
  EXPECT_EQ(w->side, AnchorSide::Top);
}

TEST_F(SideWidget, WithoutTheAnchorTheWidgetGoesToTheSceneRoot) {
  // The anchor must be gone before PlaceToSide looks for it, hence the immediate destroy.
  rt().DestroyImmediate(rt().Find("UI Root/Screen_Right"));
  KeepSideWidget* w = Make();
  // Starting under UI Root makes the null parent below a real change, since docking has to take
  // the widget out of it.
  w->GetObject().SetParent(&Root());
  w->PlaceToSide(AnchorSide::Right, true);
  EXPECT_EQ(w->GetObject().Parent(), nullptr);
  EXPECT_EQ(w->GetTransform().Position(), Vec3(-100, 0, 0));
}

TEST_F(SideWidget, AutoPlaceMoveDocksHiddenAtStart) {
  KeepSideWidget* w = Make();
  // Both fields are set after the component was added and still count, because docking waits for
  // the first frame.
  w->autoPlaceMove = true;
  w->side = AnchorSide::Bottom;
  Frames(1);
  EXPECT_EQ(w->GetObject().Parent(), rt().Find("UI Root/Screen_Bottom"));
  EXPECT_TRUE(Near(Local(w), Vec2(0, -50)));
}

TEST_F(SideWidget, AMoveOutStopsARunningMoveInWhoseCallbackNeverRuns) {
  KeepSideWidget* w = Make();
  w->PlaceToSide(AnchorSide::Left);
  // Docking without the second argument leaves the widget hidden at x = -100, so the slide runs
  // from -100 to 100 and is about halfway after 0.25 s.
  w->MoveIn(0.5f, eng::Ease::Linear, Note("in"));
  Advance(0.25f);
  const float mid = Local(w).x;
  EXPECT_GT(mid, -100.0f);
  EXPECT_LT(mid, 100.0f);
  // The move in would have ended at 0.5 s. The clock reaches 0.65 s below, so a surviving "in"
  // would show up beside "out"; the last full second catches a late one.
  w->MoveOut(0.3f, eng::Ease::InOutSine, Note("out"));
  Advance(0.2f);
  EXPECT_EQ(calls.Joined(), "");
  Advance(0.2f);
  EXPECT_EQ(calls.Joined(), "out:Side");
  EXPECT_TRUE(Near(Local(w), Vec2(-100, 0)));
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "out:Side");
}

TEST_F(SideWidget, AMoveInStopsARunningMoveOutWhoseCallbackNeverRuns) {
  KeepSideWidget* w = Make();
  w->PlaceToSide(AnchorSide::Left);
  w->GetTransform().SetLocalPosition(Vec3(100, 0, 0));  // shown
  w->MoveOut(0.5f, eng::Ease::Linear, Note("out"));
  Advance(0.25f);
  EXPECT_LT(Local(w).x, 100.0f);
  // Same timing in reverse: the replaced move out was due at 0.5 s and the check comes at 0.65 s.
  w->MoveIn(0.3f, eng::Ease::InOutSine, Note("in"));
  Advance(0.4f);
  EXPECT_EQ(calls.Joined(), "in:Side");
  EXPECT_TRUE(Near(Local(w), Vec2(100, 0)));
  Advance(1.0f);
  EXPECT_EQ(calls.Joined(), "in:Side");
  EXPECT_TRUE(Near(Local(w), Vec2(100, 0)));
}

TEST_F(SideWidget, ADelayedMoveInGoesWhereTheCallFoundItsTarget) {
  KeepSideWidget* w = Make();
  w->PlaceToSide(AnchorSide::Left);
  w->MoveIn(0.5f, eng::Ease::InOutBack, Note("in"), 3.0f);
  // Widening Body during the delay moves the shown position from x = 100 to x = 200. The slide
  // still ends at 100, so its target was fixed when MoveIn was called.
  w->GetObject().FindChild("Body")->GetComponent<eng::UiWidget>()->SetDimensions(400, 100);
  Advance(3.0f);
  EXPECT_TRUE(Near(Local(w), Vec2(-100, 0)));  // still waiting
  // Delay and slide together end at 3.5 s; the checks at 3.45 s and 3.55 s lie on either side.
  Advance(0.45f);
  EXPECT_EQ(calls.Joined(), "");
  Advance(0.1f);
  EXPECT_EQ(calls.Joined(), "in:Side");
  EXPECT_TRUE(Near(Local(w), Vec2(100, 0)));
  EXPECT_TRUE(Near(w->ShowLocalPosition(), Vec2(200, 0)));  // recomputed at the next call
}

TEST_F(SideWidget, FadesReplaceEachOtherAndNeedAWidget) {
  KeepSideWidget* w = Make();
  auto* widget = w->GetObject().GetComponent<eng::UiWidget>();
  w->FadeOut(0.3f, eng::Ease::Linear, Note("out"));
  Advance(0.15f);
  EXPECT_LT(widget->Alpha(), 1.0f);
  // The fade out is half done here and would end during the next 0.4 s. Alpha back at 1 and a lone
  // "in" show that it was dropped.
  w->FadeIn(0.3f, eng::Ease::Linear, Note("in"));
  Advance(0.4f);
  EXPECT_EQ(calls.Joined(), "in:Side");
  EXPECT_FLOAT_EQ(widget->Alpha(), 1.0f);

  // With no UiWidget on the object a fade logs an error, while a slide still runs and calls back
  // once.
  eng::Object* bare = rt().CreateObject("Bare");
  auto* side = bare->AddComponent<KeepSideWidget>();
  side->FadeIn();
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Bare has no widget"));
  side->MoveIn(0.1f, eng::Ease::Linear, Note("bare"));
  Advance(0.2f);
  EXPECT_EQ(calls.CountOf("bare:Bare"), 1u);
}

}  // namespace
