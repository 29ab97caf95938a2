// Drag-and-drop: the event orders of tap, drag and vetoed moves, the press effect and the
// go-back, depths, a second finger, presses during a go-back, take-over and removal.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/rotation.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"
#include "engine/wiring/engine_modules.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/drag_object.h"

namespace {

using eng::Vec2;
using eng::Vec3;

bool Near(Vec3 a, Vec3 b) { return glm::length(a - b) < 1e-3f; }

class DragObjectTest : public widget_test::WidgetTest {
 protected:
  // A 100 x 100 widget at root-local (0, 0) with a child widget, and a recorder of its events.
  DragObject* Make() {
    item = eng::AddWidget<eng::UiWidget>(&Root(), 5, "Item");
    item->SetDimensions(100, 100);
    child = eng::AddWidget<eng::UiWidget>(&item->GetObject(), 7, "Child");
    auto* d = item->GetObject().AddComponent<DragObject>();
    d->OnTouchBegin.Add([this](DragObject*) { return Note("begin"); });
    d->OnTouchEnd.Add([this](DragObject*) { return Note("end"); });
    d->OnMoveBegin.Add([this](DragObject*) { return Note("moveBegin"); });
    d->OnMoveEnd.Add([this](DragObject*) { return Note("moveEnd"); });
    d->OnMoving.Add([this](DragObject*, Vec2 delta) {
      moved.push_back(delta);
      return Note("moving");
    });
    d->OnGoBack.Add([this](DragObject*) { return Note("goBack"); });
    d->OnClick.Add([this](DragObject*) { return Note("click"); });
    return d;
  }
  bool Note(const std::string& what) {
    events.push_back(what);
    return false;
  }
  Vec3 Pos() const { return item->GetTransform().LocalPosition(); }
  Vec3 Scale() const { return item->GetTransform().LocalScale(); }

  eng::UiWidget* item = nullptr;
  eng::UiWidget* child = nullptr;
  std::vector<std::string> events;
  std::vector<Vec2> moved;
};

using Events = std::vector<std::string>;

TEST_F(DragObjectTest, EventOrdersOfTapAndDrag) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;  // press at the first point, move through the rest, release at the last
    bool can_move;
    Events expected;
  };
  const std::vector<Case> cases = {
      {"tap", {At(0, 0)}, true, {"begin", "end", "click", "goBack"}},
      {"drag within", {At(0, 0), At(20, 0), At(30, 0)}, true,
       {"begin", "moveBegin", "moving", "moving", "moveEnd", "end", "click", "goBack"}},
      {"drag out", {At(0, 0), At(300, 0)}, false, {"begin", "moveBegin", "moving", "moveEnd", "end", "goBack"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    events.clear();
    DragObject* d = Make();
    d->CanDragMove = c.can_move;
    in().PressTouch(0, c.path.front());
    Frames(1);
    for (std::size_t i = 1; i < c.path.size(); ++i) {
      in().MoveTouch(0, c.path[i]);
      Frames(1);
    }
    in().ReleaseTouch(0);
    Frames(1);
    EXPECT_FALSE(d->IsGoback());
    Frames(30);  // the 0.3 s go-back
    EXPECT_TRUE(d->IsGoback());
    EXPECT_EQ(events, c.expected);
    EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
    rt().Destroy(&item->GetObject());
    Frames(1);
  }
}

TEST_F(DragObjectTest, DragMovesByFingerAndGoesHomeWithDepthsRestored) {
  DragObject* d = Make();
  in().PressTouch(0, At(0, 0));
  Frames(1);
  EXPECT_EQ(item->Depth(), 6);
  EXPECT_EQ(child->Depth(), 8);
  Frames(9);  // the press effect takes 0.15 s
  EXPECT_TRUE(Near(Scale(), Vec3(1.1f, 1.1f, 1.0f)));
  in().MoveTouch(0, At(30, -20));
  Frames(1);
  in().MoveTouch(0, At(45, -20));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(45, -20, 0)));
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(d->TouchId(), DragObject::kNoTouch);
  EXPECT_EQ(item->Depth(), 6);  // raised until the go-back ends
  Frames(30);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  EXPECT_TRUE(Near(Scale(), Vec3(1.0f)));
  EXPECT_EQ(item->Depth(), 5);
  EXPECT_EQ(child->Depth(), 7);
}

TEST_F(DragObjectTest, VetoesKeepTheObjectWhereItIs) {
  DragObject* d = Make();
  // The last handler decides: a first one saying true is overruled by a later false.
  d->OnMoving.Add([](DragObject*, Vec2) { return true; });
  d->OnTouchEnd.Add([](DragObject*) { return true; });
  in().PressTouch(0, At(0, 0));
  Frames(1);
  in().MoveTouch(0, At(40, 0));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  EXPECT_EQ(moved.size(), 1u);
  in().ReleaseTouch(0);
  Frames(40);
  EXPECT_EQ(events, (Events{"begin", "moveBegin", "moving", "moveEnd", "end", "click"}));
  EXPECT_TRUE(d->IsGoback());       // no go-back ran
  EXPECT_EQ(item->Depth(), 6);      // the depths stay raised
  EXPECT_TRUE(Near(Scale(), Vec3(1.1f, 1.1f, 1.0f)));

  // A touch-begin veto skips the press effect; CanDragMove off keeps still without a handler.
  d->OnTouchBegin.Add([](DragObject*) { return true; });
  d->OnMoving.Clear();
  d->OnTouchEnd.Clear();
  d->CanDragMove = false;
  item->GetTransform().SetLocalScale(Vec3(1.0f));
  in().PressTouch(0, At(0, 0));
  Frames(10);
  EXPECT_TRUE(Near(Scale(), Vec3(1.0f)));
  in().MoveTouch(0, At(40, 0));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  in().ReleaseTouch(0);
  Frames(30);
  EXPECT_EQ(item->Depth(), 5);  // the kept raise and this press's share one lowering
}

TEST_F(DragObjectTest, SecondFingerIsIgnored) {
  DragObject* d = Make();
  in().PressTouch(0, At(0, 0));
  Frames(1);
  in().PressTouch(1, At(10, 10));
  Frames(1);
  in().ReleaseTouch(1);
  Frames(1);
  EXPECT_EQ(d->TouchId(), 0);
  EXPECT_EQ(events, (Events{"begin"}));
  in().MoveTouch(0, At(40, 0));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(40, 0, 0)));
}

// Quick taps during a go-back keep the home and do not pile up depth.
TEST_F(DragObjectTest, PressDuringGoBackKeepsHomeAndDepth) {
  DragObject* d = Make();
  in().PressTouch(0, At(0, 0));
  Frames(1);
  in().MoveTouch(0, At(60, 0));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(6);  // part way home
  ASSERT_FALSE(d->IsGoback());
  ASSERT_GT(Pos().x, 5.0f);
  in().PressTouch(0, At(Pos().x, 0));
  Frames(1);
  EXPECT_TRUE(Near(d->StartPos(), Vec3(0.0f)));
  EXPECT_EQ(item->Depth(), 6);
  Frames(30);  // the first go-back ends while the finger holds: still drawn on top
  EXPECT_EQ(item->Depth(), 6);
  in().ReleaseTouch(0);
  Frames(40);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  EXPECT_EQ(item->Depth(), 5);
  EXPECT_EQ(child->Depth(), 7);
}

TEST_F(DragObjectTest, SmoothModeTrailsTheFinger) {
  DragObject* d = Make();
  d->IsSmoothMove = true;
  d->NoTouchEffect = true;
  in().PressTouch(0, At(0, 0));
  Frames(1);
  in().MoveTouch(0, At(60, 0));
  Frames(1);
  EXPECT_LT(Pos().x, 60.0f);
  EXPECT_TRUE(Near(d->RealPos(), Vec3(60, 0, 0)));
  Frames(10);
  EXPECT_TRUE(Near(Pos(), Vec3(60, 0, 0)));
}

// A finger that moves every frame: the object trails it instead of waiting for it to stop.
TEST_F(DragObjectTest, SmoothModeFollowsAFingerMovingEveryFrame) {
  DragObject* d = Make();
  d->IsSmoothMove = true;
  d->NoTouchEffect = true;
  in().PressTouch(0, At(0, 0));
  Frames(1);
  for (int x = 12; x <= 120; x += 6) {
    in().MoveTouch(0, At(static_cast<float>(x), 0));
    Frames(1);
  }
  EXPECT_GT(Pos().x, 60.0f);
  EXPECT_LT(Pos().x, 120.0f);
  Frames(20);
  EXPECT_TRUE(Near(Pos(), Vec3(120, 0, 0)));
}

TEST_F(DragObjectTest, RemoveSelfDropsTheTouchSlidesAndDestroys) {
  DragObject* d = Make();
  eng::Ref<eng::Object> go(&item->GetObject());
  in().PressTouch(0, At(0, 0));
  Frames(1);
  d->RemoveSelf(Vec3(0, 100, 0));
  EXPECT_EQ(d->TouchId(), DragObject::kNoTouch);
  EXPECT_FALSE(d->Enabled());
  in().MoveTouch(0, At(50, 0));
  Frames(1);
  EXPECT_LT(Pos().x, 1.0f);  // no drag reaches it
  Frames(8);  // 8 frames into the 0.3 s linear slide, and the fade
  EXPECT_NEAR(Pos().y, 100.0f * 8 / 18, 0.5f);
  EXPECT_GT(item->GetColor().a, 0.05f);
  EXPECT_LT(item->GetColor().a, 0.95f);
  Frames(12);
  EXPECT_FALSE(go);
}

// An owner that drops the touch between frames: the finger moves the object no more.
TEST_F(DragObjectTest, RemoveEventFocusOutsideADeliveryLetsTheHeldTouchGo) {
  DragObject* d = Make();
  in().PressTouch(0, At(0, 0));
  Frames(1);
  EXPECT_EQ(d->RemoveEventFocus(), 0);
  EXPECT_EQ(d->TouchId(), DragObject::kNoTouch);
  in().MoveTouch(0, At(50, 0));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(events, (Events{"begin"}));
}

TEST_F(DragObjectTest, OccupyEventFocusTakesOverATouch) {
  DragObject* d = Make();
  auto* other = eng::AddWidget<eng::UiWidget>(&Root(), 0, "Other");
  other->SetDimensions(100, 100);
  other->GetTransform().SetLocalPosition(Vec3(300, 0, 0));
  eng::AddWidgetCollider(&other->GetObject());
  in().PressTouch(4, At(300, 0));
  Frames(1);
  d->OccupyEventFocus(4);
  EXPECT_EQ(d->TouchId(), 4);
  in().MoveTouch(4, At(340, 0));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(40, 0, 0)));
  in().ReleaseTouch(4);
  Frames(1);
  EXPECT_EQ(d->TouchId(), DragObject::kNoTouch);
  EXPECT_FALSE(d->IsGoback());
}

TEST_F(DragObjectTest, ThePressRotatesByItsEffectAndTheGoBackTurnsItHome) {
  DragObject* d = Make();
  d->TouchEffectScaleBy = Vec3(0.0f);
  d->TouchEffectRotationBy = Vec3(0, 0, 30);
  in().PressTouch(0, At(0, 0));
  Frames(10);  // past the 0.15 s effect
  EXPECT_NEAR(eng::EulerFromQuat(item->GetTransform().LocalRotation()).z, 30.0f, 0.01f);
  EXPECT_TRUE(Near(Scale(), Vec3(1.0f)));
  in().ReleaseTouch(0);
  Frames(30);
  EXPECT_NEAR(glm::angle(item->GetTransform().LocalRotation()), 0.0f, 1e-3f);
  EXPECT_TRUE(d->IsGoback());
}

TEST_F(DragObjectTest, ADelayedGoBackWaitsThenTravels) {
  DragObject* d = Make();
  in().PressTouch(0, At(0, 0));
  Frames(1);
  d->OnTouchEnd.Add([](DragObject*) { return true; });  // the owner sends it home itself
  in().MoveTouch(0, At(60, 0));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  ASSERT_TRUE(Near(Pos(), Vec3(60, 0, 0)));
  events.clear();
  d->GoBack(0.3f, 0.2f);
  EXPECT_FALSE(d->IsGoback());
  Frames(11);  // inside the pause
  EXPECT_TRUE(Near(Pos(), Vec3(60, 0, 0)));
  Frames(9);   // 0.15 s into the move
  EXPECT_GT(Pos().x, 5.0f);
  EXPECT_LT(Pos().x, 55.0f);
  EXPECT_TRUE(events.empty());
  Frames(12);
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));
  EXPECT_EQ(events, (Events{"goBack"}));
}

// The take-over from inside another object's delivery: the current record becomes this
// object's, so the finger that pressed elsewhere drags it from here on.
TEST_F(DragObjectTest, OccupyEventFocusDuringADeliveryTakesTheCurrentTouch) {
  DragObject* d = Make();
  auto* other = eng::AddWidget<eng::UiWidget>(&Root(), 0, "Other");
  other->SetDimensions(100, 100);
  other->GetTransform().SetLocalPosition(Vec3(300, 0, 0));
  auto* source = other->GetObject().AddComponent<DragObject>();
  source->NoTouchEffect = true;
  source->OnTouchBegin.Add([&](DragObject* s) {
    s->RemoveEventFocus();
    d->OccupyEventFocus();
    return true;
  });
  d->OccupyEventFocus();  // outside any delivery: nothing to take
  EXPECT_EQ(d->TouchId(), DragObject::kNoTouch);
  in().PressTouch(2, At(300, 0));
  Frames(1);
  EXPECT_EQ(d->TouchId(), 2);
  const eng::TouchRecord* rec = eng::UiSystem::Of(rt()).Touches().GetTouch(2);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(rec->pressed.Get(), &item->GetObject());
  EXPECT_EQ(rec->dragged.Get(), &item->GetObject());
  in().MoveTouch(2, At(340, 10));
  Frames(1);
  EXPECT_TRUE(Near(Pos(), Vec3(40, 10, 0)));
  EXPECT_TRUE(Near(other->GetTransform().LocalPosition(), Vec3(300, 0, 0)));
  in().ReleaseTouch(2);
  Frames(1);
  EXPECT_EQ(events, (Events{"begin", "moveBegin", "moving", "moveEnd", "end"}));
}

TEST_F(DragObjectTest, RunToTouchPosAimsTheSmoothMoveAtTheFinger) {
  DragObject* d = Make();
  d->IsSmoothMove = true;
  d->NoTouchEffect = true;
  d->OnTouchBegin.Add([&](DragObject* s) {
    s->RunToTouchPos();
    return false;
  });
  d->RunToTouchPos();  // no touch: the target stays
  EXPECT_EQ(d->RealPos(), Vec3(0.0f));
  in().PressTouch(0, At(30, -20));
  Frames(1);
  // The finger's point in the parent's (the root's) units, at world z 0.
  EXPECT_TRUE(Near(d->RealPos(), Vec3(30, -20, 0))) << d->RealPos().x << " " << d->RealPos().y;
  EXPECT_TRUE(Near(Pos(), Vec3(0.0f)));  // nothing moves before a smooth step
}

TEST_F(DragObjectTest, InWidgetModeTheHitPositionIsTheToolkitsHit) {
  DragObject* d = Make();
  Vec3 hit(-1.0f);
  d->OnTouchBegin.Add([&](DragObject* s) {
    hit = s->CalcHitPosInWorld();
    return false;
  });
  in().PressTouch(0, At(30, 20));
  Frames(1);
  const Vec3 local = Root().GetTransform().InverseTransformPoint(hit);
  EXPECT_NEAR(local.x, 30.0f, 1e-2f);
  EXPECT_NEAR(local.y, 20.0f, 1e-2f);
}

// Scene mode with a main camera 10 in front of a background wall (x, y within 4 of the
// centre) and a box at world `at` under `parent` (none: a root).
class SceneDragTest : public DragObjectTest {
 protected:
  DragObject* Box(Vec3 at, eng::Object* parent = nullptr) {
    eng::ConnectEngineModules(rt());  // touches reach 3D colliders through the physics world
    eng::Object* cam_object = rt().CreateObject("Main Camera");
    cam_object->SetTag("MainCamera");
    cam_object->GetTransform().SetPosition(Vec3(0, 0, -10));
    cam = cam_object->AddComponent<eng::Camera>();
    cam->depth = 0;
    cam_object->AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
    eng::Object* wall = rt().CreateObject(DragObject::kBackgroundName);
    wall->GetTransform().SetPosition(Vec3(0, 0, 10));
    wall->AddComponent<eng::BoxCollider>()->SetSize(Vec3(8, 8, 0));
    box = rt().CreateObject("Box", parent);
    box->GetTransform().SetPosition(at);
    box->AddComponent<eng::BoxCollider>()->SetSize(Vec3(1, 1, 1));
    auto* d = box->AddComponent<DragObject>();
    d->NoTouchEffect = true;
    Frames(1);
    return d;
  }
  Vec2 OnScreen() const { return Vec2(cam->WorldToScreenPoint(box->GetTransform().Position())); }
  // Presses on the box, starts the drag with an 11 px step, then moves through `path`.
  void DragFromBox(const std::vector<Vec2>& path) {
    const Vec2 start = OnScreen();
    in().PressTouch(0, start);
    Frames(1);
    in().MoveTouch(0, start + Vec2(11, 0));
    Frames(1);
    for (Vec2 p : path) {
      in().MoveTouch(0, p);
      Frames(1);
    }
  }
  eng::Camera* cam = nullptr;
  eng::Object* box = nullptr;
};

TEST_F(SceneDragTest, ASmoothSceneDragTrailsTheFingerAndSettlesUnderIt) {
  DragObject* d = Box(Vec3(0.0f));
  d->IsSmoothMove = true;
  DragFromBox({Vec2(583, 414), Vec2(603, 354)});
  // The target is already under the finger (less the 11 px that started the drag); the box
  // is still on its way.
  EXPECT_LT(glm::length(Vec2(cam->WorldToScreenPoint(d->RealPos())) - Vec2(592, 354)), 0.5f);
  EXPECT_GT(glm::length(OnScreen() - Vec2(592, 354)), 5.0f);
  Frames(20);
  EXPECT_LT(glm::length(OnScreen() - Vec2(592, 354)), 0.5f);
  EXPECT_NEAR(box->GetTransform().Position().z, 0.0f, 1e-4f);
}

TEST_F(SceneDragTest, AnObjectUnderAMovedAndScaledParentFollowsInTheWorldAndGoesHomeLocally) {
  eng::Object* holder = rt().CreateObject("Holder");
  holder->GetTransform().SetPosition(Vec3(-1, 1, 0));
  holder->GetTransform().SetLocalScale(Vec3(2.0f));
  DragObject* d = Box(Vec3(-1, 1, 0), holder);
  ASSERT_EQ(box->GetTransform().LocalPosition(), Vec3(0.0f));
  const Vec2 start = OnScreen();
  DragFromBox({start + Vec2(71, -40)});
  EXPECT_LT(glm::length(OnScreen() - (start + Vec2(60, -40))), 0.5f);
  in().ReleaseTouch(0);
  Frames(30);
  EXPECT_TRUE(Near(box->GetTransform().LocalPosition(), Vec3(0.0f)));
  EXPECT_TRUE(Near(box->GetTransform().Position(), Vec3(-1, 1, 0)));
  EXPECT_TRUE(d->IsGoback());
}

// Scene mode: a box in front of a background wall follows the finger at its own depth, so it
// keeps its place under the finger on screen; a step off the wall is skipped, and the release
// sends it home with a click when the finger lifts over the box.
TEST_F(SceneDragTest, SceneModeKeepsTheObjectUnderTheFinger) {
  DragObject* d = Box(Vec3(0.0f));  // the wall reaches screen x of about 512 + 200
  int clicks = 0;
  d->OnClick.Add([&](DragObject*) { return ++clicks, false; });
  const auto on_screen = [&] { return OnScreen(); };
  ASSERT_LT(glm::length(on_screen() - Vec2(512, 384)), 0.5f);

  in().PressTouch(0, Vec2(512, 384));
  Frames(1);
  ASSERT_EQ(d->TouchId(), 0);
  // The drag starts 11 px out; from there on the box keeps its place under the finger.
  in().MoveTouch(0, Vec2(523, 384));
  Frames(1);
  in().MoveTouch(0, Vec2(572, 414));
  Frames(1);
  in().MoveTouch(0, Vec2(592, 354));
  Frames(1);
  EXPECT_LT(glm::length(on_screen() - Vec2(592 - 11, 354)), 0.5f);
  EXPECT_NEAR(box->GetTransform().Position().z, 0.0f, 1e-4f);
  const Vec3 before = box->GetTransform().Position();
  in().MoveTouch(0, Vec2(1000, 354));  // past the wall's edge: no step
  Frames(1);
  EXPECT_TRUE(Near(box->GetTransform().Position(), before));
  in().MoveTouch(0, Vec2(592, 354));
  Frames(1);
  in().MoveTouch(0, Vec2(581, 354));  // over the box
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(clicks, 1);
  Frames(30);
  EXPECT_TRUE(Near(box->GetTransform().Position(), Vec3(0.0f)));
  EXPECT_TRUE(d->IsGoback());
}

}  // namespace
