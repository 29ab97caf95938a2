// Touch dispatch: message order and arguments, the drag threshold, clicks and double
// clicks, the current-touch record, focus removal, the winner under a finger, cameras.

#include "engine/ui/ui_touch_dispatch.h"

#include <gtest/gtest.h>

#include "engine/input/physics_raycaster.h"
#include "engine/ui/ui_sprite.h"
#include "ui_fixture.h"

namespace eng {
namespace {

using Dispatch = UiTest;

// One frame delivers the press and the next the release, so two frames are enough. The click comes
// last, after press:0, so a release handler runs before the click handler.
TEST_F(Dispatch, ATapPressesSelectsReleasesAndClicks) {
  Touchable("a", 0, 0);
  in().Tap(At(10, 10));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "a.press:1 a.select:1 a.press:0 a.click");
}

TEST_F(Dispatch, ADragStartsOnlyPastTheThresholdAndCarriesTheWholeWaySincePress) {
  struct Case {
    std::vector<float> moves;  // x steps, one per frame
    const char* expected;
  };
  // The threshold is 10 pixels and must be exceeded: 9 and 10 still end in a click, 11 becomes a
  // drag and loses the click. In the last row 6 is not enough, then 12 starts the drag and the
  // first drag message carries all 12; the step of 0 sends nothing and the step of 3 is sent as 3.
  const Case cases[] = {
      {{9}, "a.press:1 a.select:1 a.press:0 a.click"},
      {{10}, "a.press:1 a.select:1 a.press:0 a.click"},
      {{11}, "a.press:1 a.select:1 a.dragstart a.drag:11,0 a.dragend a.press:0"},
      {{6, 6, 0, 3}, "a.press:1 a.select:1 a.dragstart a.drag:12,0 a.drag:3,0 a.dragend a.press:0"},
  };
  for (const Case& c : cases) {
    // A fresh runtime for each row, because selection outlives a touch: on a shared one "a" would
    // still be selected from the row before and a.select:1 would be missing.
    testing::EngineHarness h;
    CreateUiRoot(h.rt());
    auto* w = AddWidget<UiWidget>(h.rt().Find("UI Root"), 0, "a");
    AddWidgetCollider(&w->GetObject());
    w->GetObject().AddComponent<TouchProbe>()->log = &h.calls;
    Input& input = h.rt().Service<Input>();
    Vec2 p = At(0, 0);
    input.PressTouch(0, p);
    // The steps are relative but the touch takes positions, so p accumulates: 6, 6, 0, 3 puts the
    // finger at 6, 12, 12 and 15 from the start.
    for (float dx : c.moves) input.MoveTouch(0, p += Vec2(dx, 0));
    input.ReleaseTouch(0);
    // One frame for the press, one for each move and one for the release; four moves need six.
    h.Frames(static_cast<int>(c.moves.size()) + 2);
    EXPECT_EQ(h.calls.Joined(), c.expected) << c.moves.size() << " moves";
  }
}

TEST_F(Dispatch, ReleaseGoesToThePressedObjectAndClicksOnlyOverIt) {
  // With the threshold of 10 pixels seen above, 300 pixels would count as a drag, and a drag ends
  // without a click anyway. Raising it leaves the release over "b" as the one reason for the
  // missing click.
  ui().Settings().drag_threshold = 1000;  // a long way without a drag
  Touchable("a", 0, 0);
  Touchable("b", 300, 0);
  in().PressTouch(0, At(0, 0));
  in().ReleaseTouch(0, At(300, 0));
  Frames(3);
  EXPECT_EQ(calls.Joined(), "a.press:1 a.select:1 a.press:0");
}

TEST_F(Dispatch, ADragOverOtherObjectsTellsThemWhatIsDragged) {
  Touchable("a", 0, 0);
  Touchable("b", 200, 0);
  // Two steps of 200 pixels: the first lands on "b", the second beyond it. Over and out reach "b"
  // before "a" gets the drag of the same step, and their argument is the dragged object, not the
  // one under the finger.
  in().Drag(At(0, 0), At(400, 0), 2);
  Frames(4);
  EXPECT_EQ(calls.Joined(),
            "a.press:1 a.select:1 a.dragstart b.over:a a.drag:200,0 b.out:a a.drag:200,0 a.dragend a.press:0");
}

TEST_F(Dispatch, ASecondClickOnTheSameObjectSoonAfterIsADoubleClick) {
  Touchable("a", 0, 0);
  in().Tap(At(0, 0));
  Frames(4);  // the second tap's click comes 4 frames (0.067 s) later
  in().Tap(At(0, 0));
  Frames(4);
  // This click also comes 4 frames after the previous one, well within the double-click time. It
  // still counts as a first click, because the double click used up the pair before it.
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.CountOf("a.double"), 1u) << "a third quick tap starts afresh";
  calls.Clear();
  Advance(0.3f);
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.CountOf("a.double"), 0u) << "0.3 s after the last click is too late";
}

// Event cameras go deepest first, the earliest enabled first among equals; the main one and
// a layer's one are the first UI cameras of that order (that show the layer).
TEST_F(Dispatch, EventCamerasGoDeepestFirstThenInTheOrderTheyWereEnabled) {
  constexpr int kOtherLayer = 7;
  auto add = [&](const char* name, float depth, UiEventType type, int mask) {
    Object* o = rt().CreateObject(name);
    auto* cam = o->AddComponent<Camera>();
    cam->depth = depth;
    cam->culling_mask = mask;
    auto* ui = o->AddComponent<UiCamera>();
    ui->event_type = type;
    return ui;
  };
  UiCamera* fixture = UiCamera::Main(rt());  // depth 10, shows the UI layer
  UiCamera* same = add("same depth", 10.0f, UiEventType::UI, 1 << LayerTable::kUI);
  // It shows the same layer as the fixture's camera and lies deeper, so its event type is all that
  // can keep it from being the main camera or the UI layer's camera.
  UiCamera* world = add("world", 20.0f, UiEventType::World, 1 << LayerTable::kUI);
  EXPECT_EQ(UiCamera::List(rt()), (std::vector<UiCamera*>{world, fixture, same}));
  EXPECT_EQ(UiCamera::Main(rt()), fixture) << "not a UI camera, then the earlier of two equals";
  UiCamera* deeper = add("deeper", 15.0f, UiEventType::UI, 1 << kOtherLayer);
  // Depth 15 beats the fixture's 10 even though this camera shows another layer: the main camera
  // is chosen without looking at layers.
  EXPECT_EQ(UiCamera::Main(rt()), deeper);
  EXPECT_EQ(UiCamera::ForLayer(rt(), kOtherLayer), deeper);
  EXPECT_EQ(UiCamera::ForLayer(rt(), LayerTable::kUI), fixture);
  EXPECT_EQ(UiCamera::ForLayer(rt(), 3), nullptr);
}

TEST_F(Dispatch, TheCurrentTouchRecordIsValidOnlyWhileAMessageIsDelivered) {
  UiWidget* a = Touchable("a", 0, 0);
  std::vector<std::string> seen;
  // The probe calls this during each delivery, so the record is read while it is current. The
  // ASSERT inside leaves just this lambda when it fails, not the test.
  a->GetObject().GetComponent<TouchProbe>()->then = [&](const std::string& what) {
    TouchRecord* t = touches().CurrentTouch();
    ASSERT_NE(t, nullptr) << what;
    seen.push_back(what + "@" + std::to_string(int(t->pos.x)) + " id " + std::to_string(t->id) + " total " +
                   std::to_string(int(t->total_delta.x)) + (t->drag_started ? " dragging" : "") +
                   (t->pressed == &a->GetObject() ? " pressed" : ""));
    EXPECT_EQ(touches().CurrentCamera(), UiCamera::Main(rt()));
  };
  // All three inputs are queued before a frame runs, and each takes a frame of its own. After the
  // first frame the finger is still down, so GetTouch(3) finds a record although no message is
  // being delivered.
  in().PressTouch(3, At(0, 0));
  in().MoveTouch(3, At(20, 0));
  in().ReleaseTouch(3);
  Frames(1);
  EXPECT_EQ(touches().CurrentTouch(), nullptr);
  EXPECT_EQ(touches().CurrentTouchId(), kNoTouchId);
  ASSERT_NE(touches().GetTouch(3), nullptr) << "the record lives while the finger is down";
  Frames(2);
  EXPECT_EQ(touches().GetTouch(3), nullptr);
  // The drag flag and the pressed object are still set during dragend and press:0, so handlers of
  // those messages can tell that a drag is ending and where it began.
  const std::vector<std::string> expected = {
      "press:1@512 id 3 total 0 pressed", "select:1@512 id 3 total 0 pressed",
      "dragstart@532 id 3 total 20 dragging pressed", "drag:20,0@532 id 3 total 20 dragging pressed",
      "dragend@532 id 3 total 20 dragging pressed", "press:0@532 id 3 total 20 dragging pressed"};
  EXPECT_EQ(seen, expected);
}

TEST_F(Dispatch, RemovingTheFocusKeepsEveryFurtherDragAndReleaseFromAnyObject) {
  UiWidget* a = Touchable("a", 0, 0);
  a->GetObject().GetComponent<TouchProbe>()->then = [&](const std::string& what) {
    // Each step is 20 pixels, so the first one starts the drag. Focus is dropped inside dragstart,
    // which suppresses even the drag message of that same step, and later dragend and press:0.
    if (what == "dragstart") touches().CurrentTouch()->RemoveFocus();
  };
  in().Drag(At(0, 0), At(60, 0), 3);
  Frames(5);
  EXPECT_EQ(calls.Joined(), "a.press:1 a.select:1 a.dragstart");
  calls.Clear();
  a->GetObject().GetComponent<TouchProbe>()->then = nullptr;
  in().Tap(At(0, 0));
  Frames(2);
  // There is no a.select:1 here: removing the focus ends the touch's messages but leaves "a"
  // selected from its first press.
  EXPECT_EQ(calls.Joined(), "a.press:1 a.press:0 a.click") << "the next touch works as before";
}

TEST_F(Dispatch, TheHighestDrawingDepthWinsNotTheNearestCollider) {
  struct Case {
    int panel_a, depth_a, panel_b, depth_b;
    float z_a, z_b;  // distance from the camera grows with z
    const char* winner;
  };
  const Case cases[] = {
      {0, 1, 0, 5, -1, 1, "b"},      // deeper widget wins although farther
      {3, 0, 1, 50, 1, -1, "a"},     // panel depth counts before widget depth
      {0, 2, 0, 2, 1, -1, "b"},      // equal depths: the nearer one
      {0, 999, 0, 2, 5, -5, "a"},    // a full-screen blocker swallows the touch
  };
  for (const Case& c : cases) {
    testing::EngineHarness h;
    Object* root = &CreateUiRoot(h.rt())->GetObject();
    auto make = [&](const char* name, int panel_depth, int depth, float z, int size) {
      Object* po = AddChild(h.rt(), root, std::string("panel ") + name);
      po->AddComponent<UiPanel>()->SetDepth(panel_depth);
      auto* w = AddWidget<UiWidget>(po, depth, name);
      w->SetDimensions(size, size);
      w->GetTransform().SetLocalPosition(Vec3(0, 0, z));
      AddWidgetCollider(&w->GetObject());
      w->GetObject().AddComponent<TouchProbe>()->log = &h.calls;
    };
    // Depth 999 marks the blocker row, the one where "a" is made large enough to cover the screen.
    make("a", c.panel_a, c.depth_a, c.z_a, c.depth_a == 999 ? 9999 : 100);
    make("b", c.panel_b, c.depth_b, c.z_b, 100);
    h.rt().Service<Input>().PressTouch(0, At(0, 0));
    h.Frames(1);
    EXPECT_EQ(h.calls.Joined(), std::string(c.winner) + ".press:1 " + c.winner + ".select:1")
        << c.panel_a << "/" << c.depth_a << " vs " << c.panel_b << "/" << c.depth_b;
  }
}

TEST_F(Dispatch, AColliderWithoutItsOwnWidgetRanksByTheWidgetsBelowIt) {
  // A button object: collider on the parent, its sprite a child.
  Object* button = AddChild(rt(), &root_object(), "button");
  AddWidget<UiWidget>(button, 7, "sprite");
  AddWidgetCollider(button);
  button->AddComponent<TouchProbe>()->log = &calls;
  // Depth 6 lies just below the sprite's 7, so the button wins only if its collider takes the rank
  // of the sprite beneath it.
  Touchable("under", 0, 0, 100, 100, 6);
  Object* bare = AddChild(rt(), &root_object(), "bare");
  bare->AddComponent<UiCollider>()->size = Vec3(500, 500, 0);
  bare->AddComponent<TouchProbe>()->log = &calls;
  in().Tap(At(0, 0));
  // The second finger lands on "bare" in the same frame, outside the 100 by 100 button. The
  // fingers share one selection, so its press deselects the button, yet each finger still gets its
  // own click.
  in().Tap(At(200, 200), 1);
  Frames(2);
  EXPECT_EQ(calls.Joined(),
            "button.press:1 button.select:1 bare.press:1 button.select:0 bare.select:1 button.press:0 button.click "
            "bare.press:0 bare.click");
  Vec3 size = button->GetComponent<UiCollider>()->size;
  EXPECT_NEAR(size.x, 100, 1e-3f) << "fitted to the widgets below it";
  EXPECT_NEAR(size.y, 100, 1e-3f);
}

TEST_F(Dispatch, HitsFollowTurnedAndScaledParentsAndNothingUnderAZeroScaleIsHit) {
  Object* turned = AddChild(rt(), &root_object(), "turned");
  turned->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 90));
  turned->GetTransform().SetLocalScale(Vec3(2, 2, 1));
  Touchable("bar", 0, 0, 100, 20, 0, turned);  // shows 40 wide, 200 high
  // Without the turn the results would swap: the bar would reach 100 pixels to each side and 20 up
  // and down, so (30, 0) would hit and (0, 90) would miss.
  in().Tap(At(0, 90));
  in().Tap(At(30, 0), 1);
  Frames(2);
  EXPECT_EQ(calls.CountOf("bar.click"), 1u);
  EXPECT_EQ(calls.CountOf("bar.press:1"), 1u) << "30 pixels to the side is off the turned bar";
  calls.Clear();
  // A zero scale leaves the bar without an invertible matrix, so even a tap at its centre must
  // miss. The empty log also shows that a touch on nothing does not deselect the bar.
  turned->GetTransform().SetLocalScale(Vec3(0, 2, 1));
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "");
}

TEST_F(Dispatch, WidgetsOutsideTheirPanelsClipRegionCannotBeTouched) {
  Object* po = AddChild(rt(), &root_object(), "clip");
  auto* panel = po->AddComponent<UiPanel>();
  panel->clipping = UiClipping::Clip;
  panel->base_clip_region = Vec4(0, 0, 200, 200);
  Touchable("inside", 0, 0, 100, 100, 0, po);
  // Its nearest edge is at 250, beyond a region 200 wide, so the clip region decides here and not
  // the collider.
  Touchable("outside", 300, 0, 100, 100, 0, po);
  in().Tap(At(300, 0));
  in().Tap(At(0, 0), 1);
  Frames(2);
  EXPECT_EQ(calls.Joined(), "inside.press:1 inside.select:1 inside.press:0 inside.click");
  calls.Clear();
  panel->clip_offset = Vec2(300, 0);  // the region moved over the other widget
  in().Tap(At(300, 0));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "outside.press:1 inside.select:0 outside.select:1 outside.press:0 outside.click");
}

TEST_F(Dispatch, EachCastSeesWhatChangedSinceThePreviousOne) {
  // Two panels over each other; "a" sits in a group of the lower one, "b" in the upper one.
  Object* low = AddChild(rt(), &root_object(), "low");
  UiPanel* low_panel = low->AddComponent<UiPanel>();
  low_panel->SetDepth(1);
  Object* high = AddChild(rt(), &root_object(), "high");
  high->AddComponent<UiPanel>()->SetDepth(2);
  // "a" is moved through this group, so its own transform stays untouched and the cast has to
  // notice a change in an ancestor.
  Object* group = AddChild(rt(), low, "group");
  UiWidget* a = Touchable("a", 0, 0, 100, 100, 9, group);
  Touchable("b", 0, 0, 100, 100, 0, high);
  // A button whose collider has no widget of its own ranks by the sprite below it.
  Object* button = AddChild(rt(), &root_object(), "button");
  button->GetTransform().SetLocalPosition(Vec3(-300, 0, 0));
  UiSprite* sprite = AddWidget<UiSprite>(button, 0, "sprite");  // a kind of widget
  sprite->SetDimensions(100, 100);
  AddWidgetCollider(button);
  Touchable("plate", -300, 0, 100, 100, 1);

  // The steps build on each other and cannot be reordered: "a" has widget depth 9 against 0 for
  // "b", so while both are in the upper panel "a" wins, and "b" wins once "a" belongs to the lower
  // one.
  struct Step {
    const char* change;
    std::function<void()> apply;
    Vec2 where;
    const char* hit;  // nullptr: nothing
  };
  const Step steps[] = {
      {"as built: the upper panel wins", [] {}, At(0, 0), "b"},
      {"the lower panel raised over the upper", [&] { low_panel->SetDepth(3); }, At(0, 0), "a"},
      {"and lowered again", [&] { low_panel->SetDepth(1); }, At(0, 0), "b"},
      {"a's group moved away", [&] { group->GetTransform().SetLocalPosition(Vec3(300, 0, 0)); }, At(300, 0), "a"},
      {"b alone where a was", [] {}, At(0, 0), "b"},
      {"nothing between them", [] {}, At(150, 0), nullptr},
      {"the group moved back", [&] { group->GetTransform().SetLocalPosition(Vec3(0, 0, 0)); }, At(0, 0), "b"},
      {"a reparented into the upper panel, deeper than b", [&] { a->GetObject().SetParent(high, false); }, At(0, 0),
       "a"},
      {"a put into the lower panel by membership", [&] { a->SetPanel(low_panel); }, At(0, 0), "b"},
      {"a returned to its hierarchy's panel", [&] { a->SetPanel(nullptr); }, At(0, 0), "a"},
      {"a made inactive", [&] { a->GetObject().SetActive(false); }, At(0, 0), "b"},
      {"a active again, in the lower panel",
       [&] {
         // By hierarchy "a" is now under the upper panel, where its depth 9 would win. Membership
         // in the lower panel overrides that, and 1 against 2 lets "b" win.
         a->GetObject().SetActive(true);
         a->SetPanel(low_panel);
       },
       At(0, 0), "b"},
      {"the upper panel gone", [&] { rt().DestroyImmediate(high->GetComponent<UiPanel>()); }, At(0, 0), "a"},
      {"the button's sprite ranks below the plate", [] {}, At(-300, 0), "plate"},
      {"the sprite raised over it", [&] { sprite->SetDepth(2); }, At(-300, 0), "button"},
      {"the sprite disabled", [&] { sprite->SetEnabled(false); }, At(-300, 0), "plate"},
  };
  for (const Step& step : steps) {
    step.apply();
    // Cast directly, with no frame since the change, so a result kept from the previous step would
    // show up as a wrong name.
    auto hit = touches().Raycast(step.where);
    const std::string got = hit ? hit->object->GetName() : "nothing";
    EXPECT_EQ(got, step.hit ? step.hit : "nothing") << step.change;
  }
}

TEST_F(Dispatch, DisabledComponentsStillReceiveAndInactiveObjectsNothing) {
  UiWidget* a = Touchable("a", 0, 0);
  a->GetObject().GetComponent<TouchProbe>()->SetEnabled(false);
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.CountOf("a.click"), 1u);
  calls.Clear();
  // At depth 5 over the same spot, "b" would take the tap if it were active.
  UiWidget* b = Touchable("b", 0, 0, 100, 100, 5);
  b->GetObject().SetActive(false);
  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.CountOf("a.click"), 1u) << "an inactive object's collider does not catch the touch";
}

TEST_F(Dispatch, WithMultiTouchOffOnlyTheFirstFingerIsFollowed) {
  Touchable("a", -200, 0);
  Touchable("b", 200, 0);
  for (bool multi : {true, false}) {
    UiCamera::Main(rt())->multi_touch = multi;
    calls.Clear();
    in().PressTouch(0, At(-200, 0));
    // The first finger must already be down when the second arrives, otherwise there is no first
    // finger to follow alone.
    Frames(1);
    in().PressTouch(1, At(200, 0));
    Frames(1);
    in().ReleaseTouch(0);
    in().ReleaseTouch(1);
    Frames(2);
    EXPECT_EQ(calls.CountOf("b.press:1"), multi ? 1u : 0u) << multi;
    EXPECT_EQ(calls.CountOf("a.click"), 1u);
  }
}

// Answers every cast with the chosen target, whatever the ray, and records the mask and the number
// of casts. The hit point is taken 5 along the ray to agree with the reported distance.
class FakePhysics : public PhysicsRaycaster {
 public:
  Object* target = nullptr;
  unsigned last_mask = 0;
  int casts = 0;
  std::optional<PhysicsHit> Raycast(const Ray& ray, float, unsigned mask) override {
    ++casts;
    last_mask = mask;
    if (!target) return std::nullopt;
    return PhysicsHit{target, ray.GetPoint(5), 5};
  }
};

TEST_F(Dispatch, ThreeDEventCamerasDeliverTheSameMessagesWhenNoHigherCameraHits) {
  FakePhysics physics;
  in().SetPhysicsRaycaster(&physics);
  Object* cam_object = rt().CreateObject("Main Camera");
  auto* cam = cam_object->AddComponent<Camera>();
  cam->depth = 0;
  cam->culling_mask = 0b1011;
  auto* events = cam_object->AddComponent<UiCamera>();
  events->event_type = UiEventType::World;
  // The camera draws layers 0, 1 and 3 but takes events from 0 and 1; the cast must receive the
  // narrower mask.
  events->event_mask = 0b0011;
  Object* prop = rt().CreateObject("prop");
  prop->AddComponent<TouchProbe>()->log = &calls;
  physics.target = prop;
  Touchable("widget", 0, 0);

  in().Tap(At(0, 0));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "widget.press:1 widget.select:1 widget.press:0 widget.click");
  EXPECT_EQ(physics.casts, 0) << "the UI camera (depth 10) took the touch first";
  calls.Clear();
  // This point is off the widget, so the UI camera finds nothing and the touch falls through to
  // the camera at depth 0. Selection is shared between cameras: the prop's press deselects the
  // widget.
  in().Tap(At(300, 300));
  Frames(2);
  EXPECT_EQ(calls.Joined(), "prop.press:1 widget.select:0 prop.select:1 prop.press:0 prop.click");
  EXPECT_EQ(physics.last_mask, 0b0011u);
  // The raycaster is a local of this test while the input service belongs to the fixture and
  // outlives it, so the pointer is taken back before it dangles.
  in().SetPhysicsRaycaster(nullptr);
}

}  // namespace
}  // namespace eng
