// The 3D carousel: the margin on narrow and wide screens, the centring report, taps against
// drags, quick and slow releases, the spring back past an end, MoveTo and GetItemPosition.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/object.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/ui_camera.h"
#include "engine/wiring/engine_modules.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/trays/scroll_drag.h"
#include "widgets/trays/scroll_item_3d.h"
#include "widgets/trays/scroll_view_3d.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// At the drag plane (z 0, 10 units from the camera) one unit shows as this many pixels.
const float kPixelsPerUnit = 384.0f / (10.0f * std::tan(glm::radians(30.0f)));

class ScrollView3DTest : public widget_test::WidgetTest {
 protected:
  // Five entries 2 apart from x 0, the markers at x -4 and 4 (travel from -6 to -2 with the
  // margin 2 of a 4:3 screen), the centring sphere at the origin, a drag area behind them.
  ScrollView3D* Build(bool held = false) {
    eng::ConnectEngineModules(rt());
    eng::Object* cam = rt().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->GetTransform().SetPosition(Vec3(0, 0, -10));
    cam->AddComponent<eng::Camera>()->depth = 0;
    cam->AddComponent<eng::UiCamera>()->event_type = eng::UiEventType::World;
    const auto marker = [&](const char* name, Vec3 at) {
      eng::Object* o = rt().CreateObject(name);
      o->GetTransform().SetPosition(at);
      return eng::Ref<eng::Object>(o);
    };
    eng::Object* go = rt().CreateObject("Carousel");
    go->SetActive(false);
    if (held) {  // the same place in the world, under a moved parent
      eng::Object* holder = rt().CreateObject("Holder");
      holder->GetTransform().SetPosition(Vec3(10, 0, 0));
      go->SetParent(holder, true);
    }
    auto* view = go->AddComponent<ScrollView3D>();
    view->vertical = false;
    view->cell = Vec2(2, 2);
    view->moveOffset = Vec2(0.5f, 0);
    view->midRadiu = 0.4f;
    view->start = marker("Start", Vec3(-4, 0, 0));
    view->end = marker("End", Vec3(4, 0, 0));
    view->midLine = marker("Mid", Vec3(0, 0, 0));
    for (int i = 0; i < 5; ++i) {
      eng::Object* entry = eng::AddChild(rt(), go, "Entry" + std::to_string(i));
      entry->AddComponent<eng::BoxCollider>()->SetSize(Vec3(1, 1, 1));
      entry->AddComponent<GuiEventDelegate>();
      entry->AddComponent<ScrollItem3D>();
    }
    eng::Object* area = rt().CreateObject("DragArea");
    area->GetTransform().SetPosition(Vec3(0, 0, 2));
    area->AddComponent<eng::BoxCollider>()->SetSize(Vec3(40, 20, 0));
    area->AddComponent<GuiEventDelegate>();
    area->AddComponent<ScrollDrag>()->scroll = eng::Ref<ScrollView3D>(view);
    view->currentEvent = [this](int i) { centred.push_back(i); };
    view->clickEvent = [this](int i) { clicked.push_back(i); };
    go->SetActive(true);
    Frames(2);
    return view;
  }
  // A drag on the area from below the entries, by `units` along x over `frames` frames.
  void Drag(float units, int frames, int hold = 0) {
    const Vec2 from(512, 384 - 3 * kPixelsPerUnit);
    in().PressTouch(0, from);
    Frames(1);
    for (int i = 1; i <= frames; ++i) {
      in().MoveTouch(0, from + Vec2(units * kPixelsPerUnit * static_cast<float>(i) / static_cast<float>(frames), 0));
      Frames(1);
    }
    Frames(hold);
    in().ReleaseTouch(0);
    Frames(1);
  }
  float X(ScrollView3D* v) { return v->GetTransform().Position().x; }

  std::vector<int> centred;
  std::vector<int> clicked;
};

TEST_F(ScrollView3DTest, MarginComesFromTheAuthoredValueOnEveryReset) {
  ScrollView3D* view = Build();
  EXPECT_FLOAT_EQ(view->Margin().x, 2.0f);
  EXPECT_NEAR(view->originStart->GetTransform().Position().x, -2.0f, 1e-4f);
  EXPECT_NEAR(view->originEnd->GetTransform().Position().x, -6.0f, 1e-4f);
  view->ResetSider();
  EXPECT_FLOAT_EQ(view->Margin().x, 2.0f);
  EXPECT_FLOAT_EQ(view->moveOffset.x, 0.5f);
  rt().Service<eng::Screen>().SetSize(1920, 1080);
  view->ResetSider();
  EXPECT_FLOAT_EQ(view->Margin().x, 0.5f);
}

TEST_F(ScrollView3DTest, CentringReportAndTapsAgainstDrags) {
  ScrollView3D* view = Build();
  EXPECT_EQ(centred, (std::vector<int>{0}));
  in().Tap(Vec2(512 + 2 * kPixelsPerUnit, 384));  // entry 1
  Frames(2);
  EXPECT_EQ(clicked, (std::vector<int>{1}));
  view->GetTransform().SetPosition(Vec3(-4, 0, 0));  // entry 2 in the middle
  Frames(1);
  view->GetTransform().SetPosition(Vec3(0, 0, 0));   // entry 0 again: reported
  Frames(1);
  EXPECT_EQ(centred, (std::vector<int>{0, 2, 0}));
  view->GetTransform().SetPosition(Vec3(-0.1f, 0, 0));  // out of the sphere and back: nothing
  Frames(1);
  view->GetTransform().SetPosition(Vec3(0, 0, 0));
  Frames(1);
  EXPECT_EQ(centred, (std::vector<int>{0, 2, 0}));
  // A press on an entry with a drag step clicks nothing.
  in().PressTouch(0, Vec2(512, 384));
  Frames(1);
  in().MoveTouch(0, Vec2(540, 384));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(clicked, (std::vector<int>{1}));
}

TEST_F(ScrollView3DTest, QuickReleaseCarriesOnWithinTheTravel) {
  struct Case {
    float units;
    int hold;
    float expected;
  };
  // From x -4: one unit quick goes on to -3 + 0.8; two units quick would pass -2 and stop
  // there; one unit slow stays at -3.
  const std::vector<Case> cases = {{1, 0, -2.2f}, {2, 0, -2.0f}, {-1, 0, -5.8f}, {1, 24, -3.0f}};
  for (bool held : {false, true}) {  // the carry-on and its bounds are taken in one space
    SCOPED_TRACE(held);
    ScrollView3D* view = Build(held);
    for (const Case& c : cases) {
      SCOPED_TRACE(c.units);
      SCOPED_TRACE(c.hold);
      view->GetTransform().SetPosition(Vec3(-4, 0, 0));
      Drag(c.units, 6, c.hold);
      Advance(3.0f);
      EXPECT_NEAR(X(view), c.expected, 0.02f);
      EXPECT_TRUE(view->canScroll);
    }
    rt().DestroyImmediate(view->GetObject().Root());
    for (const char* name : {"Main Camera", "Start", "End", "Mid", "DragArea"}) rt().DestroyImmediate(rt().Find(name));
    Frames(1);
  }
}

TEST_F(ScrollView3DTest, PastAnEndItSpringsBackAndRefusesTouchesMeanwhile) {
  ScrollView3D* view = Build();  // at x 0: two units past the start end
  // Past the end every step follows the finger at a tenth.
  const Vec2 from(512, 384 - 3 * kPixelsPerUnit);
  in().PressTouch(0, from);
  Frames(1);
  for (int i = 1; i <= 10; ++i) {
    in().MoveTouch(0, from + Vec2(kPixelsPerUnit * static_cast<float>(i) / 10.0f, 0));
    Frames(1);
  }
  EXPECT_NEAR(X(view), 0.1f, 0.01f);
  Frames(24);
  in().ReleaseTouch(0);  // slow, yet past the end: the spring back
  Frames(1);
  EXPECT_FALSE(view->canScroll);
  Frames(5);
  const float moving = X(view);
  Drag(3, 6);  // refused while springing
  EXPECT_LT(X(view), moving);
  Advance(2.0f);
  EXPECT_NEAR(X(view), -2.0f, 1e-3f);
  EXPECT_TRUE(view->canScroll);
}

TEST_F(ScrollView3DTest, MoveToAndItemPositions) {
  ScrollView3D* view = Build();
  EXPECT_EQ(view->GetItemPosition(-1), Vec3(0.0f));
  EXPECT_EQ(view->GetItemPosition(5), Vec3(0.0f));
  EXPECT_NEAR(view->GetItemPosition(3).x, 6.0f, 1e-4f);
  int called = 0;
  view->MoveTo(3, 0.0f, Vec3(0.0f), [&] { ++called; });
  EXPECT_NEAR(X(view), -6.0f, 1e-4f);
  EXPECT_TRUE(view->canScroll);
  view->MoveTo(1, 2.0f, Vec3(0.5f, 0, 0), [&] { ++called; });
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(view->canScroll);
  Advance(1.9f);
  EXPECT_FALSE(view->canScroll);
  Advance(0.2f);
  EXPECT_TRUE(view->canScroll);
  EXPECT_EQ(called, 1);
  EXPECT_NEAR(X(view), -1.5f, 1e-4f);
}

}  // namespace
