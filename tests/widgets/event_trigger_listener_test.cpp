// The pointer-event listener under the canvas event system: the order of click callbacks,
// replaced press and release handlers, the listener found again, removal, drags.

#include <gtest/gtest.h>

#include "tests/engine/canvas/canvas_fixture.h"
#include "widgets/event_trigger_listener.h"

namespace {

using VENKO::MODULE::EventTriggerListener;

// Puts ray-cast targets on a canvas, feeds taps and touches to the input, runs a few frames and
// compares one joined string of what the handlers noted. Handlers made by Record write into the
// shared calls log, so a single comparison checks which events came, in which order and with which
// object. Subscribing comes before the input, and the expectations come after Frames, which lets
// the event system deliver it.
class ListenerTest : public eng::CanvasTest {
 protected:
  // A ray-cast target without a probe, centred at screen point `at`.
  eng::Object* Target(const std::string& name, eng::Vec2 at, eng::Vec2 size = eng::Vec2(100)) {
    // AddRect takes an offset from the canvas centre, here (512, 384), so screen point (200, 200)
    // becomes (-312, -184).
    eng::RectTransform* r = AddRect(name, at - eng::Vec2(512, 384), size);
    r->GetObject().AddComponent<eng::Graphic>();
    return &r->GetObject();
  }
  // The name comes from the object passed to the handler, not from the subscription, so an event
  // raised with another object would change the string. The handler keeps a pointer to the fixture
  // and must not outlive the test.
  EventTriggerListener::VoidDelegate Record(const std::string& what) {
    return [this, what](eng::Object* go, eng::PointerEventData&) { calls.Add(go->GetName() + "." + what); };
  }
};

TEST_F(ListenerTest, AClickRaisesOnClickThenTheCoreClickList) {
  eng::Object* button = Target("button", eng::Vec2(200, 200));
  EventTriggerListener* listener = EventTriggerListener::Get(button);
  // An assertion that stops the test, because the next lines dereference the optional.
  ASSERT_TRUE(listener->OnCoreClick.has_value()) << "Get gives a fresh list";
  listener->OnCoreClick->Add([this] { calls.Add("core1"); });
  listener->OnCoreClick->Add([this] { calls.Add("core2"); });
  listener->OnClick.Add(Record("click"));
  in().Tap(eng::Vec2(200, 200));
  Frames(2);
  // OnClick was subscribed last and still comes first; the core list then runs in the order of
  // adding.
  EXPECT_EQ(calls.Joined(), "button.click core1 core2");
}

TEST_F(ListenerTest, AListenerWithoutACoreClickListRaisesOnClickOnly) {
  eng::Object* button = Target("button", eng::Vec2(200, 200));
  // Added directly instead of through Get, which leaves the core click list unset.
  auto* listener = button->AddComponent<EventTriggerListener>();
  EXPECT_FALSE(listener->OnCoreClick.has_value());
  listener->OnClick.Add(Record("click"));
  in().Tap(eng::Vec2(200, 200));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "button.click");
  EXPECT_EQ(EventTriggerListener::Get(button), listener);
  EXPECT_FALSE(listener->OnCoreClick.has_value()) << "an existing listener is returned unchanged";
}

TEST_F(ListenerTest, GetFindsTheListenerWithItsSubscribersAndList) {
  eng::Object* button = Target("button", eng::Vec2(200, 200));
  EventTriggerListener* listener = EventTriggerListener::Get(button);
  listener->OnDown.Add(Record("down"));
  listener->OnCoreClick->Add([this] { calls.Add("core"); });
  EXPECT_EQ(EventTriggerListener::Get(button), listener);
  EXPECT_EQ(button->GetComponents<EventTriggerListener>().size(), 1u);
  in().Tap(eng::Vec2(200, 200));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "button.down core");
}

TEST_F(ListenerTest, SetCommonClickReplacesThePairAndTheReleaseComesWhereverTheFingerLifts) {
  eng::Object* button = Target("button", eng::Vec2(200, 200));
  EventTriggerListener* listener = EventTriggerListener::Get(button);
  listener->OnClick.Add(Record("click"));
  listener->SetCommonClick(Record("down1"), Record("up1"));
  listener->SetCommonClick(Record("down2"), Record("up2"));
  // Two calls leave one press handler, not two: the second pair took the place of the first.
  EXPECT_EQ(listener->OnDown.Count(), 1u);
  EXPECT_EQ(listener->OnClick.Count(), 1u) << "other handlers stay";

  in().PressTouch(0, eng::Vec2(200, 200));
  // The button spans 150 to 250 on both axes, so the finger lifts well outside it.
  in().MoveTouch(0, eng::Vec2(700, 600));
  in().ReleaseTouch(0);
  Frames(3);
  EXPECT_EQ(calls.Joined(), "button.down2 button.up2") << "no click away from the button, but the release";
}

TEST_F(ListenerTest, RemoveDestroysTheListenerAtTheFramesEndAndIgnoresObjectsWithout) {
  eng::Object* button = Target("button", eng::Vec2(200, 200));
  eng::Object* plain = Target("plain", eng::Vec2(600, 200));
  EventTriggerListener::Get(button);
  EventTriggerListener::Remove(plain);
  EventTriggerListener::Remove(static_cast<eng::Object*>(nullptr));
  // The call by component: a neighbouring component is enough to find the listener on the same
  // object, and this is the only call here that removes one.
  EventTriggerListener::Remove(button->GetComponent<eng::Graphic>());
  EXPECT_NE(button->GetComponent<EventTriggerListener>(), nullptr) << "still there until the flush";
  Frames(1);
  EXPECT_EQ(button->GetComponent<EventTriggerListener>(), nullptr);
  // The count Target left it with, so removing from an object without a listener took nothing else
  // away.
  EXPECT_EQ(plain->Components().size(), 2u);
}

TEST_F(ListenerTest, ADragRaisesItsEventsWithTheListenersObject) {
  // The pad spans 100 to 500 on both axes, so the touch stays inside at 330 and 360 and the exit
  // can come only from the release.
  eng::Object* pad = Target("pad", eng::Vec2(300, 300), eng::Vec2(400));
  EventTriggerListener* listener = EventTriggerListener::Get(pad);
  listener->OnInitializePotentialDragging.Add(Record("init"));
  listener->OnBeginDragging.Add(Record("begin"));
  listener->OnDragging.Add(Record("drag"));
  listener->OnEndDragging.Add(Record("end"));
  listener->OnEnter.Add(Record("enter"));
  listener->OnExit.Add(Record("exit"));
  in().PressTouch(0, eng::Vec2(300, 300));
  in().MoveTouch(0, eng::Vec2(330, 300));
  in().MoveTouch(0, eng::Vec2(360, 300));
  in().ReleaseTouch(0);
  Frames(5);
  // Two moves give one begin and two drags: the move that begins the drag is also reported as a
  // drag.
  EXPECT_EQ(calls.Joined(), "pad.enter pad.init pad.begin pad.drag pad.drag pad.end pad.exit");
}

}  // namespace
