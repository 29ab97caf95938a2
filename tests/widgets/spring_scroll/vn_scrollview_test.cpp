// The spring scroll view under real toolkit touches: the restriction of the pull point on
// release, inertia, the one holding finger, locked axes, the per-frame scrolling event,
// Refresh, the empty grid, the ends and the focus removal.

#include "widgets/spring_scroll/vn_scrollview.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "engine/render/camera.h"
#include "engine/ui/ui_touch_dispatch.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_widget.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/spring_scroll/vn_scrollview_drag_item.h"

namespace {

// Forwards presses and drags like an item but is not measured as one.
class PlainForwarder : public eng::Component {
  ENG_COMPONENT(PlainForwarder, eng::Component)
 public:
  // The toolkit's touch messages find these methods by name, so the names must match what it
  // sends.
  static void Describe(eng::TypeBuilder<PlainForwarder>& b) {
    b.Method("OnPress", &PlainForwarder::OnPress).Method("OnDrag", &PlainForwarder::OnDrag);
  }
  eng::Ref<VnScrollview> view;
  void OnPress(bool pressed) { view->Press(pressed); }
  // The movement is dropped because Drag takes none.
  void OnDrag(eng::Vec2) { view->Drag(); }
};

class VnScrollviewTest : public widget_test::WidgetTest {
 protected:
  VnScrollviewTest() {
    rt().Types().Add<PlainForwarder>();
    // A main camera that sees the UI root's plane as the UI camera does: a root unit per pixel.
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(eng::Vec3(0, 0, -5));
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->orthographic = true;
    camera->orthographic_size = 1.0f;
    // The camera draws nothing; it is there for its position and scale.
    camera->culling_mask = 0;
  }

  // A view 'width' wide at the root's centre with items 100 x 100 at these x positions.
  VnScrollview* MakeView(std::initializer_list<float> xs, float width, float inertia = 0.0f) {
    eng::Object* o = rt().CreateObject("view", &Root());
    // Inactive while it is built, so the view wakes with its items, size and inertia in place and
    // measures them once they are all there.
    o->SetActive(false);
    o->SetLayer(Root().Layer());  // seen by the UI camera
    eng::Object* grid = rt().CreateObject(VnScrollview::kGridName, o);
    grid->SetLayer(Root().Layer());
    int depth = 1;
    for (float x : xs) {
      auto* w = eng::AddWidget<eng::UiWidget>(grid, depth++, "item");
      w->SetDimensions(100, 100);
      w->GetTransform().SetLocalPosition(eng::Vec3(x, 0, 0));
      eng::AddWidgetCollider(&w->GetObject());
      // This component makes an object count as an item when the content is measured.
      w->GetObject().AddComponent<VnScrollviewDragItem>();
    }
    // Kept in the fixture, because ContentX and DragBy work on the view made last.
    view = o->AddComponent<VnScrollview>();
    view->ContainerSize = eng::Vec2(width, 300);
    view->Inertia = inertia;
    o->SetActive(true);
    Frames(1);
    return view;
  }
  // The content centre in the view's frame.
  float ContentX() { return view->SubGrid()->GetTransform().LocalPosition().x + view->SubGridOffset().x; }
  // The drag must start on an item's collider, or no press reaches the view. The two extra frames
  // leave room for the press and the release around the steps.
  void DragBy(float from_x, float dx, float dy = 0.0f, int steps = 5) {
    in().Drag(At(from_x, 0), At(from_x + dx, dy), steps);
    Frames(steps + 2);
  }

  VnScrollview* view = nullptr;
};

TEST_F(VnScrollviewTest, AReleaseRestrictsThePullPointOnlyWhereAGapOrAnOverhangOpened) {
  struct Case {
    float left, right, container, drag, expected;
  };
  // The container reaches from -200 to 200. In the last case the content spans 20..220 after the
  // drag, 20 past the right end, so 120 goes back to 100.
  const Case cases[] = {
      {-300, 300, 400, -50, -50},    // spans -350..250: fills the container, stays
      {-300, 300, 400, -250, -100},  // spans -550..50: a gap on the right; its right end meets 200
      {-300, 300, 400, 250, 100},    // the mirror image
      {-100, 100, 400, -150, -100},  // spans -250..-50: overhangs on the left; left ends meet at -200
      {-100, 100, 400, -50, -50},    // spans -150..50: inside, stays
      {-100, 100, 400, 120, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << ".." << c.right << " dragged " << c.drag);
    MakeView({c.left, c.right}, c.container);
    // The size runs between the outer items' centres: 600 for items at -300 and 300, although each
    // is 100 wide.
    EXPECT_FLOAT_EQ(view->SubGridSize().x, c.right - c.left);
    DragBy(c.right, c.drag);
    EXPECT_TRUE(view->IsAutoScroll());
    EXPECT_NEAR(view->PullPoint().x, c.expected, 1e-3f);
    Advance(4.0f);
    EXPECT_NEAR(ContentX(), c.expected, 0.05f) << "the content glides to the pull point";
    // The old view goes before the next case, or its items would lie under the same touches.
    rt().Destroy(&view->GetObject());
    Frames(1);
  }
}

TEST_F(VnScrollviewTest, AReleaseThrowsThePullPointOnByTheLastStepTimesInertia) {
  // The container is wider than the content, and at -150 the content spans -450..150, inside
  // -500..500. The restriction therefore leaves the throw as it is.
  MakeView({-300, 300}, 1000, 2.0f);
  DragBy(300, -100, 0, 4);  // four steps of 25
  EXPECT_NEAR(view->PullPoint().x, -100 - 2 * 25, 1e-3f);
}

TEST_F(VnScrollviewTest, WhileHeldTheContentFollowsAtTheSpringRateAndAfterwardsAtTheGlidingRate) {
  MakeView({-300, 300}, 400);
  in().PressTouch(0, At(300, 0));
  Frames(2);
  in().MoveTouch(0, At(250, 0));
  Frames(1);
  // One frame at Spring 10: a sixth of the way.
  EXPECT_NEAR(ContentX(), -50.0f / 6, 0.01f);
  EXPECT_FALSE(view->IsAutoScroll());
  in().ReleaseTouch(0);
  Frames(1);
  // Read one frame after the release, so the next frame is a pure gliding step: 3 / 60 = 0.05 of
  // the distance still left to -50.
  const float before = ContentX();
  Frames(1);
  EXPECT_NEAR(ContentX() - before, (-50 - before) * 0.05f, 0.01f) << "AutoSpring 3 at 1/60 s";
}

TEST_F(VnScrollviewTest, OnlyTheFirstFingerHoldsTheContent) {
  MakeView({-300, 300}, 400);
  in().PressTouch(0, At(300, 0));
  Frames(2);
  // Kept to show that the second press does not take the hold over.
  const int holder = view->TouchId();
  EXPECT_NE(holder, eng::kNoTouchId);
  in().PressTouch(1, At(-300, 0));
  Frames(1);
  in().MoveTouch(1, At(-200, 0));
  Frames(1);
  in().ReleaseTouch(1);
  Frames(2);
  EXPECT_EQ(view->TouchId(), holder);
  EXPECT_FALSE(view->IsAutoScroll()) << "the second finger's release frees nothing";
  EXPECT_NEAR(view->PullPoint().x, 0.0f, 1e-3f) << "nor did its drag move anything";
  // From 300 to 240 is -60. The content then spans -360..240 and still covers the container, so
  // the release changes nothing.
  in().MoveTouch(0, At(240, 0));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_TRUE(view->IsAutoScroll());
  EXPECT_EQ(view->TouchId(), eng::kNoTouchId);
  EXPECT_NEAR(view->PullPoint().x, -60.0f, 1e-3f);
}

TEST_F(VnScrollviewTest, AZeroDragScaleLocksItsAxis) {
  MakeView({-300, 300}, 400);
  // The drag of 60 upwards is multiplied by 0, which is why y is compared exactly.
  view->DragScale = eng::Vec2(1, 0);
  DragBy(300, -80, 60);
  EXPECT_NEAR(view->PullPoint().x, -80.0f, 1e-3f);
  EXPECT_EQ(view->PullPoint().y, 0.0f);
  EXPECT_EQ(view->SubGrid()->GetTransform().LocalPosition().y, 0.0f);
}

TEST_F(VnScrollviewTest, OnScrollingComesEveryFrameWithTheMovementAndZeroAtRest) {
  MakeView({-300, 300}, 400);
  std::vector<eng::Vec2> moves;
  view->OnScrolling.Add([&](VnScrollview* sender, eng::Vec2 m) {
    EXPECT_EQ(sender, view);
    moves.push_back(m);
  });
  Frames(3);
  // A view at rest still raises the event, once a frame, with a zero movement.
  EXPECT_EQ(moves, std::vector<eng::Vec2>(3, eng::Vec2(0)));
  moves.clear();
  DragBy(300, -60);
  // Five steps and the two frames after them make seven events. The last one is still negative,
  // because the content lags behind the pull point and goes on gliding.
  EXPECT_EQ(moves.size(), 7u);
  EXPECT_LT(moves.back().x, 0.0f);
}

TEST_F(VnScrollviewTest, RefreshPullsTheGridBackToItsOrigin) {
  MakeView({-300, 300}, 400);
  DragBy(300, -80);
  Advance(2.0f);
  EXPECT_LT(ContentX(), -70.0f);
  // Refresh moves the pull point at once but not the content, which glides home over the next
  // seconds.
  view->Refresh();
  EXPECT_EQ(view->PullPoint(), eng::Vec2(0));
  Advance(5.0f);
  EXPECT_NEAR(view->SubGrid()->GetTransform().LocalPosition().x, 0.0f, 0.01f);
}

TEST_F(VnScrollviewTest, RefreshMeasuresTheItemsOnActiveObjectsAgain) {
  MakeView({-300, 100, 300}, 400);
  EXPECT_EQ(view->SubGridSize(), eng::Vec2(600, 0));
  // The item at 300 leaves the measurement with its inactive object, while the one at 100 stays
  // in. What is left spans -300..100: size 400, centre -100.
  view->SubGrid()->Children()[2]->SetActive(false);
  view->SubGrid()->Children()[1]->GetComponent<VnScrollviewDragItem>()->SetEnabled(false);
  view->Refresh();
  EXPECT_EQ(view->SubGridSize(), eng::Vec2(400, 0)) << "a disabled item on an active object still counts";
  EXPECT_EQ(view->SubGridOffset(), eng::Vec2(-100, 0));
  // A pull point equal to the offset brings the grid's origin back to 0, so here "home" is -100.
  EXPECT_EQ(view->PullPoint(), eng::Vec2(-100, 0));
}

TEST_F(VnScrollviewTest, AGridWithoutItemsIsNeverRestrictedAndItsEndsStay) {
  MakeView({}, 400);
  ASSERT_NE(view->SubGrid(), nullptr);
  // With no items there is nothing to press, so a plain pad passes the touches on. It must not
  // carry a drag item, or the content would no longer be empty.
  auto* pad = eng::AddWidget<eng::UiWidget>(&view->GetObject(), 5, "pad");
  pad->SetDimensions(300, 300);
  eng::AddWidgetCollider(&pad->GetObject());
  pad->GetObject().AddComponent<PlainForwarder>()->view = view;
  DragBy(0, -700);
  // Far outside the container's half width of 200, yet left alone: without a measured content
  // there is no end to bring back.
  EXPECT_NEAR(view->PullPoint().x, -700.0f, 1e-3f);
  view->MoveToTop();
  view->MoveToBottom();
  EXPECT_NEAR(view->PullPoint().x, -700.0f, 1e-3f);
  Advance(3.0f);
  // Guards against bounds of an empty set leaking infinity or NaN into the position.
  EXPECT_TRUE(std::isfinite(ContentX()));
}

TEST_F(VnScrollviewTest, TheEndsMoveThePullPointOnXOnly) {
  MakeView({-300, 300}, 400);
  view->MoveToTop();
  // The left ends meet: 100 - 300 = -200. For the bottom the right ends do: -100 + 300 = 200.
  EXPECT_EQ(view->PullPoint(), eng::Vec2(100, 0));
  view->MoveToBottom();
  EXPECT_EQ(view->PullPoint(), eng::Vec2(-100, 0));
}

TEST_F(VnScrollviewTest, AViewWithoutAGridMakesOne) {
  eng::Object* o = rt().CreateObject("bare", &Root());
  o->SetLayer(7);
  // Added to an active object, so the grid exists as soon as the call returns, with no frame in
  // between. It takes the view's layer, which decides the cameras that see it.
  auto* bare = o->AddComponent<VnScrollview>();
  ASSERT_NE(bare->SubGrid(), nullptr);
  EXPECT_EQ(bare->SubGrid()->GetName(), VnScrollview::kGridName);
  EXPECT_EQ(bare->SubGrid()->Parent(), o);
  EXPECT_EQ(bare->SubGrid()->Layer(), 7);
}

TEST_F(VnScrollviewTest, RemovingTheFocusEndsTheHoldWithoutGliding) {
  MakeView({-300, 300}, 400);
  in().PressTouch(0, At(300, 0));
  Frames(2);
  in().MoveTouch(0, At(0, 0));
  Frames(1);
  // Does the release's restriction without the release: a pull point of -300 would span -600..0,
  // so the right end is brought to 200 and the centre to -100.
  view->RemoveEventFocus();
  EXPECT_EQ(view->TouchId(), eng::kNoTouchId);
  EXPECT_FALSE(view->IsAutoScroll());
  EXPECT_NEAR(view->PullPoint().x, -100.0f, 1e-3f) << "restricted: -300 left a gap on the right";
  // The finger is still down, so its record stays; only the object it pressed is cleared, which
  // cuts off the later moves.
  eng::TouchRecord* rec = eng::UiSystem::Of(rt()).Touches().GetTouch(0);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->pressed.Get(), nullptr);
  in().MoveTouch(0, At(-200, 0));
  in().ReleaseTouch(0);
  Frames(3);
  EXPECT_NEAR(view->PullPoint().x, -100.0f, 1e-3f) << "nothing more reaches the view";
}

}  // namespace
