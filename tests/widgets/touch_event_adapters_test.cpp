// Touch adapters: positions tracked only for events with handlers, forwarding by method name
// with the sender in Current, and the scene-touch click limits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_widget.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/gui_event_delegate.h"
#include "widgets/yx_gui_event_delegate.h"
#include "widgets/yx_touch_event_delegate.h"

namespace {

using eng::Vec2;

// Receives forwarded messages and notes who sent them.
class AdapterReceiver : public eng::Component {
  ENG_COMPONENT(AdapterReceiver, eng::Component)
 public:
  // Registers the methods under the names the tests put into the adapters' method fields. An
  // adapter holds a target and a string, so the two spellings have to agree.
  static void Describe(eng::TypeBuilder<AdapterReceiver>& b) {
    b.Method("Pressed", &AdapterReceiver::Pressed)
        .Method("Tapped", &AdapterReceiver::Tapped)
        .Method("Began", &AdapterReceiver::Began);
  }
  // The sender is read from Current during the call, so a note such as "down:Pad" shows both the
  // argument and that Current was set before the message went out.
  void Pressed(bool down) {
    notes.push_back(std::string(down ? "down" : "up") + ":" + Name(YxGuiEventDelegate::Current.Get()));
  }
  void Tapped() { notes.push_back("click:" + Name(YxTouchEventDelegate::Current.Get())); }
  void Began() { notes.push_back("begin:" + Name(YxTouchEventDelegate::Current.Get())); }
  static std::string Name(eng::Object* o) { return o ? o->GetName() : "none"; }
  std::vector<std::string> notes;
};

class AdapterTest : public widget_test::WidgetTest {
 protected:
  AdapterTest() { rt().Types().Add<AdapterReceiver>(); }
  eng::Object& Pad() {
    auto* w = eng::AddWidget<eng::UiWidget>(&Root(), 0, "Pad");
    w->SetDimensions(400, 400);
    eng::AddWidgetCollider(&w->GetObject());
    return w->GetObject();
  }
  AdapterReceiver* Receiver() { return rt().CreateObject("Receiver")->AddComponent<AdapterReceiver>(); }
};

// Positions are updated by the same events that call handlers. Here moving and end are handled
// first, begin is added later, and in the last part begin alone is left.
TEST_F(AdapterTest, GuiEventDelegateTracksOnlyForEventsWithHandlers) {
  auto* d = Pad().AddComponent<GuiEventDelegate>();
  int moves = 0;
  d->OnMoving.Add([&](GuiEventDelegate*) { ++moves; });
  d->OnTouchEnd.Add([](GuiEventDelegate*) {});
  in().PressTouch(0, At(0, 0));
  Frames(1);
  EXPECT_EQ(d->PixelTouchBeginPos, Vec2(0.0f));  // no begin handler: no begin position
  in().MoveTouch(0, At(30, 10));
  Frames(1);
  in().MoveTouch(0, At(50, 10));
  Frames(1);
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(d->PixelLastTouchPos, At(50, 10));
  EXPECT_EQ(d->PixelTotalOffsetPos, At(50, 10));  // measured from zero
  // The step since the previous move: 50 - 30 = 20 across, 0 up.
  EXPECT_EQ(d->PixelOffsetPos, Vec2(20, 0));

  // Added while the finger is still down, so it needs a release and a new press to show. The total
  // offset is then measured from (-10, -10): 20 - (-10) = 30 across.
  d->OnTouchBegin.Add([](GuiEventDelegate*) {});
  in().ReleaseTouch(0);
  Frames(1);
  in().PressTouch(0, At(-10, -10));
  Frames(1);
  EXPECT_EQ(d->PixelTouchBeginPos, At(-10, -10));
  in().MoveTouch(0, At(20, -10));
  Frames(1);
  EXPECT_EQ(d->PixelTotalOffsetPos, Vec2(30, 0));
  EXPECT_EQ(d->GuiTotalOffsetPos(), Vec2(30, 0));  // one UI unit per pixel on this root
  // The begin handler stays, but no press follows, so the move to 90 and the release must leave
  // the last position at 20.
  d->OnTouchEnd.Clear();
  d->OnMoving.Clear();
  in().MoveTouch(0, At(90, -10));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(2);
  EXPECT_EQ(d->PixelLastTouchPos, At(20, -10));  // events without handlers change nothing
}

TEST_F(AdapterTest, YxGuiEventDelegateForwardsWithSender) {
  eng::Object& pad = Pad();
  auto* f = pad.AddComponent<YxGuiEventDelegate>();
  AdapterReceiver* r = Receiver();
  // Adapter and receiver sit on different objects, so "Pad" in the notes can only be the sender's
  // name.
  f->EventTarget = &r->GetObject();
  f->OnPressMethod = "Pressed";
  in().Tap(At(0, 0));
  Frames(3);
  EXPECT_EQ(r->notes, (std::vector<std::string>{"down:Pad", "up:Pad"}));
  EXPECT_FALSE(YxGuiEventDelegate::Current);
  f->OnPressMethod.clear();
  in().Tap(At(0, 0));
  Frames(3);
  EXPECT_EQ(r->notes.size(), 2u);
}

TEST_F(AdapterTest, SceneTouchClickLimits) {
  struct Case {
    const char* name;
    Vec2 move;
    float seconds;
    bool click;
  };
  // Both limits are inclusive: 15 px and 0.3 s still click, 15.5 px and 0.31 s do not. Distance is
  // judged per axis, since the diagonal case travels about 21.2 px and clicks.
  const std::vector<Case> cases = {
      {"still", {0, 0}, 0.1f, true},         {"15 px, 0.3 s", {15, 0}, 0.3f, true},
      {"15 px diagonal", {15, 15}, 0.1f, true}, {"15.5 px across", {15.5f, 0}, 0.1f, false},
      {"15.5 px up", {0, 15.5f}, 0.1f, false}, {"0.31 s", {0, 0}, 0.31f, false},
  };
  auto* watcher = rt().CreateObject("Watcher")->AddComponent<YxTouchEventDelegate>();
  AdapterReceiver* r = Receiver();
  watcher->EventTarget = &r->GetObject();
  watcher->OnScreenClickMethod = "Tapped";
  watcher->OnScreenTouchBeginMethod = "Began";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->notes.clear();
    in().PressTouch(0, At(100, 100));
    Frames(1);
    in().MoveTouch(0, At(100, 100) + c.move);
    // The hold is split over two frames, for example 0.05 + 0.25 = 0.3 s. A case shorter than 0.05
    // s would make the second step negative.
    Frames(1, 0.05f);
    in().ReleaseTouch(0);
    Frames(1, c.seconds - 0.05f);
    // No camera on the watcher: the messages go out with nothing under the finger.
    std::vector<std::string> expected{"begin:none"};
    if (c.click) expected.push_back("click:none");
    EXPECT_EQ(r->notes, expected);
    EXPECT_FALSE(YxTouchEventDelegate::Current);
  }

  // While a second finger is down, a release clicks nothing.
  r->notes.clear();
  // The first finger is released in place and within the time limit, so the second finger is what
  // holds back the click. It brings no begin message of its own either.
  in().PressTouch(0, At(100, 100));
  Frames(1);
  in().PressTouch(1, At(-100, 100));
  Frames(1);
  in().ReleaseTouch(0);
  Frames(1);
  EXPECT_EQ(r->notes, (std::vector<std::string>{"begin:none"}));
}

TEST_F(AdapterTest, ATouchThatBeginsOnAWidgetIsNoSceneTouch) {
  Pad();  // 400 x 400 round the screen's centre, a toolkit collider
  auto* watcher = rt().CreateObject("Watcher")->AddComponent<YxTouchEventDelegate>();
  AdapterReceiver* r = Receiver();
  watcher->EventTarget = &r->GetObject();
  watcher->OnScreenClickMethod = "Tapped";
  watcher->OnScreenTouchBeginMethod = "Began";
  // The pad's edge lies 200 from the centre, so x = 190 is inside and x = 300 outside. The scene
  // case comes after two touches on the pad and so also shows that the flag is judged anew.
  struct Case { const char* name; Vec2 at; bool scene; } cases[] = {
      {"on the pad", At(0, 0), false}, {"by the pad's edge", At(190, 0), false}, {"beside the pad", At(300, 0), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->notes.clear();
    in().PressTouch(0, c.at);
    Frames(1);
    in().ReleaseTouch(0);
    Frames(1);
    // Read after the release: the answer about where the touch began outlasts the touch.
    EXPECT_EQ(watcher->TouchBeganOnGui(), !c.scene);
    const std::vector<std::string> expected =
        c.scene ? std::vector<std::string>{"begin:none", "click:none"} : std::vector<std::string>{};
    EXPECT_EQ(r->notes, expected);
  }
}

}  // namespace
