// The canvas event system: event order for taps and drags, where up and click go, hit
// ordering and masks, selection, buttons and input fields.

#include "engine/canvas/event_system.h"

#include <gtest/gtest.h>

#include "canvas_fixture.h"
#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas_text.h"

namespace eng {
namespace {

using Events = CanvasTest;

// The target spans 150 to 250 on both axes, so the tap at (210, 190) hits it off-centre. The exit
// comes after the click because a lifted finger no longer points at anything.
TEST_F(Events, ATapEntersPressesReleasesClicksAndExits) {
  AddTarget("a", Vec2(200, 200), Vec2(100, 100));
  in().Tap(Vec2(210, 190));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "a.enter a.down a.init a.up a.click1 a.exit");
}

TEST_F(Events, ADragInitialisesAtThePressBeginsOnceDragsEachStepAndEndsOnce) {
  AddTarget("a", Vec2(200, 200), Vec2(300, 300));
  in().PressTouch(0, Vec2(200, 200));
  // 5 pixels from the press is too little to begin a drag, so this step yields no event at all.
  in().MoveTouch(0, Vec2(205, 200));  // within the threshold
  in().MoveTouch(0, Vec2(220, 200));
  in().MoveTouch(0, Vec2(230, 195));
  in().ReleaseTouch(0);
  Frames(5);
  // The first drag reports 15, the step from 205 to 220, not the 20 since the press: deltas run
  // from the previous position. The click still comes because the object that was pressed is also
  // the one dragged, and the finger lifts over it; up and click both precede the end of the drag.
  EXPECT_EQ(calls.Joined(), "a.enter a.down a.init a.begin a.drag:15,0 a.drag:10,-5 a.up a.click1 a.end a.exit");
}

TEST_F(Events, UpGoesToThePressedObjectWhereverTheFingerLiftsAndOnlyThereIsAClick) {
  // The holder has no graphic, so it groups the two rectangles without being hit itself.
  RectTransform* holder = AddRect("holder", Vec2(0), Vec2(1024, 768));
  auto* a = AddRect("a", Vec2(-200, 0), Vec2(100, 100), &holder->GetObject());
  a->GetObject().AddComponent<Graphic>();
  a->GetObject().AddComponent<ClickProbe>()->log = &calls;
  auto* b = AddRect("b", Vec2(200, 0), Vec2(100, 100), &holder->GetObject());
  b->GetObject().AddComponent<Graphic>();
  b->GetObject().AddComponent<ClickProbe>()->log = &calls;
  in().PressTouch(0, Vec2(312, 384));
  // Lifts over b's centre (512 + 200). b has handlers for up and click but was never pressed, so
  // it hears nothing, and a gets its up without a click.
  in().ReleaseTouch(0, Vec2(712, 384));
  Frames(3);
  EXPECT_EQ(calls.Joined(), "a.down a.up");
}

TEST_F(Events, ADragOnAScrollerTakesThePressAwayFromTheButtonUnderIt) {
  RectTransform* list = AddRect("list", Vec2(0), Vec2(600, 600));
  list->GetObject().AddComponent<Graphic>();
  list->GetObject().AddComponent<PointerProbe>()->log = &calls;
  // The item handles presses but not drags, so one touch splits: down goes to the item, while the
  // drag events climb to the list.
  auto* item = AddRect("item", Vec2(0), Vec2(100, 100), &list->GetObject());
  item->GetObject().AddComponent<Graphic>();
  item->GetObject().AddComponent<ClickProbe>()->log = &calls;
  // 50 pixels in 2 steps give the two drags of 25.
  in().Drag(Vec2(512, 384), Vec2(512, 434), 2);
  Frames(4);
  // The item gets its up as soon as the list begins to drag, before the first drag event, and no
  // click follows at the release. A scroll that starts on a button therefore does not press it.
  EXPECT_EQ(calls.Joined(), "list.enter item.down list.init list.begin item.up list.drag:0,25 list.drag:0,25 list.end list.exit");
}

TEST_F(Events, RayCastsListTargetsTopMostFirstAndMasksClipTheirChildren) {
  AddTarget("under", Vec2(500, 400), Vec2(200, 200));
  Graphic* over = AddTarget("over", Vec2(500, 400), Vec2(200, 200));
  Graphic* ghost = AddTarget("ghost", Vec2(500, 400), Vec2(200, 200));
  // Created last, the ghost would be listed above its siblings if this flag did not take it out of
  // ray casts.
  ghost->raycast_target = false;
  Object* top_object = rt().CreateObject("Popup Canvas");
  top_object->AddComponent<RectTransform>();
  top_object->AddComponent<Canvas>()->sorting_order = 2;
  // The mask covers 487 to 537 by 359 to 409 on screen, while its child reaches far beyond it.
  // (500, 400) is inside the mask; (450, 350) and (900, 700) lie on the child but outside the
  // mask.
  RectTransform* masked = AddRect("masked", Vec2(0), Vec2(50, 50), top_object);
  masked->GetObject().AddComponent<Mask>();
  RectTransform* big = AddRect("big", Vec2(0), Vec2(800, 800), &masked->GetObject());
  big->GetObject().AddComponent<Graphic>();
  auto names = [&](Vec2 p) {
    std::string s;
    for (const RaycastResult& r : EventSystem::Current(rt())->RaycastAll(p)) s += r.object->GetName() + " ";
    return s;
  };
  EXPECT_EQ(names(Vec2(500, 400)), "big over under ");
  EXPECT_EQ(names(Vec2(450, 350)), "over under ") << "outside the mask its children are not hit";
  EXPECT_EQ(names(Vec2(900, 700)), "");
  EXPECT_EQ(over->GetObject().GetName(), "over");
}

TEST_F(Events, PressesGoUpTheHierarchyToTheirHandlersAndEnterAndExitFollowTheFinger) {
  RectTransform* card = AddRect("card", Vec2(0), Vec2(400, 400));
  card->GetObject().AddComponent<PointerProbe>()->log = &calls;
  auto* icon = AddRect("icon", Vec2(-100, 0), Vec2(100, 100), &card->GetObject());
  // The card itself has no graphic either: it is reached through its children, from which the
  // events climb to the first object with a handler.
  icon->GetObject().AddComponent<Graphic>();  // no handler of its own
  auto* badge = AddRect("badge", Vec2(100, 0), Vec2(100, 100), &card->GetObject());
  badge->GetObject().AddComponent<Graphic>();
  badge->GetObject().AddComponent<PointerProbe>()->log = &calls;
  in().PressTouch(0, Vec2(412, 384));
  in().MoveTouch(0, Vec2(612, 384));
  in().ReleaseTouch(0);
  Frames(3);
  // Moving from icon to badge stays inside the card, so the card gets no exit until the finger
  // lifts, and then the inner object exits first. The card is still the pressed and dragged
  // object, but the release lands on the badge, which has a click handler of its own, so nobody
  // gets a click.
  EXPECT_EQ(calls.Joined(), "card.enter card.down card.init badge.enter card.begin card.drag:200,0 card.up card.end badge.exit card.exit");
}

TEST_F(Events, ButtonsClickWhileInteractableAndInputFieldsTakeTheSelection) {
  RectTransform* b = AddRect("button", Vec2(-200, 0), Vec2(100, 60));
  b->GetObject().AddComponent<Graphic>();
  auto* button = b->GetObject().AddComponent<CanvasButton>();
  int clicks = 0;
  button->on_click.Add([&] { ++clicks; });

  RectTransform* f = AddRect("field", Vec2(200, 0), Vec2(200, 60));
  f->GetObject().AddComponent<Graphic>();
  auto* field = f->GetObject().AddComponent<InputField>();
  auto* text = AddRect("text", Vec2(0), Vec2(200, 60), &f->GetObject())->GetObject().AddComponent<CanvasText>();
  // The text covers the whole field, so it is kept out of ray casts and the field's own graphic
  // takes the tap.
  text->raycast_target = false;
  field->text_component = Ref<CanvasText>(text);
  field->character_limit = 3;
  std::string ended;
  field->on_end_edit = [&](const std::string& t) { ended = t; };
  int selected = 0;
  field->on_select.Add([&] { ++selected; });

  in().Tap(Vec2(312, 384));
  Frames(2);
  EXPECT_EQ(clicks, 1);
  // The button still lies under the next tap; only this flag keeps the count at 1.
  button->interactable = false;
  in().Tap(Vec2(312, 384));
  Frames(2);
  EXPECT_EQ(clicks, 1);

  field->Type("no");
  EXPECT_EQ(field->GetText(), "") << "typing needs the focus";
  in().Tap(Vec2(712, 384));
  Frames(2);
  EXPECT_TRUE(field->IsFocused());
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(EventSystem::Current(rt())->CurrentSelected(), &f->GetObject());
  field->Type("公主");
  // Two characters are in and the limit is 3, so "a" fits and "b" is dropped. Counted in UTF-8
  // bytes, the first Chinese character alone would have used up the limit.
  field->Type("ab");
  EXPECT_EQ(field->GetText(), "公主a") << "three characters, not three bytes";
  EXPECT_EQ(text->GetText(), "公主a");
  // The button is still not interactable, yet a tap on it takes the selection from the field,
  // which then reports its final text through on_end_edit.
  in().Tap(Vec2(312, 384));  // elsewhere: the field loses the selection
  Frames(2);
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended, "公主a");
}

}  // namespace
}  // namespace eng
