// The floating image: drag steps move it by the pointer's movement (the first step only
// records the pointer), and the end of a drag snaps it one frame later to the nearest edge
// of its parent.

#include "widgets/canvas/floating_image.h"

#include <gtest/gtest.h>

#include "tests/widgets/canvas/canvas_widget_fixture.h"

namespace {

using VENKO::MODULE::FloatingImage;

class FloatingImageTest : public canvas_widget_test::CanvasWidgetTest {
 protected:
  FloatingImageTest() {
    parent = AddRect("area", eng::Vec2(0), eng::Vec2(1000, 800));
    rect = AddRect("float", eng::Vec2(0), eng::Vec2(80, 80), &parent->GetObject());
    image = rect->GetObject().AddComponent<FloatingImage>();
    auto report = [this](const char* edge) {
      return [this, edge](eng::RectTransform* r) {
        calls.Add(std::string(edge) + (r == rect ? "" : "(wrong rectangle)"));
      };
    };
    image->OnAdhereLeft = report("left");
    image->OnAdhereRight = report("right");
    image->OnAdhereUp = report("up");
    image->OnAdhereDown = report("down");
  }
  void DragStep(eng::Vec2 pointer) {
    eng::PointerEventData data;
    data.position = pointer;
    image->OnDrag(data);
  }

  eng::RectTransform* parent;
  eng::RectTransform* rect;
  FloatingImage* image;
};

TEST_F(FloatingImageTest, SnapsToTheNearestEdgeOneFrameAfterTheDrag) {
  struct Case {
    eng::Vec2 at, snapped;
    const char* edge;
  };
  const Case cases[] = {
      {{-10, 300}, {-10, 400}, "up"},     // 100 to the top beats 490 to the left
      {{-400, -10}, {-500, -10}, "left"},
      {{350, -380}, {350, -400}, "down"},
      {{450, 100}, {500, 100}, "right"},
      {{300, 200}, {500, 200}, "right"},     // a tie (200 each way) goes to the side edge
      {{-300, -200}, {-500, -200}, "left"},
      {{0, 0}, {0, -400}, "down"},           // the centre counts as left and down
  };
  for (const Case& c : cases) {
    calls.Clear();
    rect->SetAnchoredPosition(c.at);
    image->AdhereEdge();
    EXPECT_EQ(rect->AnchoredPosition(), c.at) << "nothing moves before the next frame";
    Frames(1);
    EXPECT_EQ(rect->AnchoredPosition(), c.snapped) << c.edge;
    EXPECT_EQ(calls.Joined(), c.edge);
  }
}

TEST_F(FloatingImageTest, DragStepsAddThePointersMovementAndTheFirstOnlyRecordsIt) {
  rect->SetAnchoredPosition(eng::Vec2(20, 30));
  DragStep(eng::Vec2(600, 400));
  EXPECT_EQ(rect->AnchoredPosition(), eng::Vec2(20, 30));
  DragStep(eng::Vec2(650, 380));
  EXPECT_EQ(rect->AnchoredPosition(), eng::Vec2(70, 10));

  eng::PointerEventData data;
  image->OnEndDrag(data);
  EXPECT_EQ(image->lastMousePos, eng::Vec2(0));
  // A drag that starts exactly at the screen's corner skips its first movement as well.
  DragStep(eng::Vec2(0, 0));
  DragStep(eng::Vec2(30, 0));
  EXPECT_EQ(rect->AnchoredPosition(), eng::Vec2(70, 10)) << "(0, 0) reads as no previous step";
  DragStep(eng::Vec2(40, 5));
  EXPECT_EQ(rect->AnchoredPosition(), eng::Vec2(80, 15));
}

TEST_F(FloatingImageTest, AFingerDragsItAndReleasingSnapsIt) {
  rect->SetAnchoredPosition(eng::Vec2(100, 0));
  in().Drag(eng::Vec2(612, 384), eng::Vec2(612 + 300, 384 + 50), 6);
  Frames(9);
  EXPECT_EQ(calls.Joined(), "right");
  EXPECT_EQ(rect->AnchoredPosition().x, 500.0f);
  EXPECT_GT(rect->AnchoredPosition().y, 0.0f) << "it followed the finger upwards before the snap";
}

TEST_F(FloatingImageTest, WithoutAParentRectangleItDoesNotSnap) {
  eng::Object* loose = rt().CreateObject("loose");
  auto* r = loose->AddComponent<eng::RectTransform>();
  r->SetAnchoredPosition(eng::Vec2(5, 5));
  auto* f = loose->AddComponent<FloatingImage>();
  f->AdhereEdge();
  Frames(2);
  EXPECT_EQ(r->AnchoredPosition(), eng::Vec2(5, 5));
}

}  // namespace
