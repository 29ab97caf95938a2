// Ray casts from the current touch point and pointer lookups of GameUtils, on the toolkit
// test screen (1024 x 768, "UI Root" one unit per pixel).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/canvas/canvas.h"
#include "engine/canvas/event_system.h"
#include "engine/canvas/graphic.h"
#include "engine/canvas/rect_transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/camera.h"
#include "framework/behaviours/dev_draw.h"
#include "framework/utils/game_utils.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using eng::Vec2;
using eng::Vec3;

// Fixture with two touchable widgets, Slot and Cover. The touch casts of GameUtils work only while
// a touch is being delivered, so a test hands its calls to PressAt, which stores them in
// during_press; the pressed widget's probe then runs them from inside the press. Results come back
// through captured locals and the shared hit record, to be checked once PressAt has returned.
class Rays : public eng::UiTest {
 protected:
  Rays() {
    // The bar's slots; the finger presses one of them and the test runs inside that press.
    slot = Touchable("Slot", 0, 0, 200, 200, 1);
    Touchable("Cover", 300, 0, 200, 200, 2);
    // Only the text "press:1" runs the stored function, so the probe's other events do not run the
    // test body again. The second check matters because calling an empty std::function throws.
    slot->GetObject().GetComponent<eng::TouchProbe>()->then = [this](const std::string& what) {
      if (what == "press:1" && during_press) during_press();
    };
    // Cover gets a copy of the same callback. It reads during_press through this at call time, so
    // both widgets run whatever PressAt stored last.
    cover_probe()->then = slot->GetObject().GetComponent<eng::TouchProbe>()->then;
  }
  eng::TouchProbe* cover_probe() { return root_object().FindDescendant("Cover")->GetComponent<eng::TouchProbe>(); }
  // Presses at root-local (x, y) and runs `f` while the press is delivered.
  void PressAt(float x, float y, std::function<void()> f) {
    // The function stays stored after the press, so locals it captures by reference must outlive
    // every later press in the test.
    during_press = std::move(f);
    in().PressTouch(0, At(x, y));
    // The press is delivered within this frame, so captured results are ready afterwards. The
    // release gets a frame of its own, which lets the next PressAt begin a new press.
    Frames(1);
    in().ReleaseTouch(0);
    Frames(1);
  }
  // A perspective main camera at (100, 0, -10) looking along +z, away from the UI root.
  eng::Camera* MainCamera() {
    eng::Object* o = rt().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->GetTransform().SetPosition(Vec3(100, 0, -10));
    return o->AddComponent<eng::Camera>();
  }
  // A physics box of size `size` centred at `at`.
  eng::Object* Box(const std::string& name, Vec3 at, Vec3 size = Vec3(1)) {
    // The default size of 1 puts each face half a unit from the centre; the hit points expected
    // below follow from that.
    eng::Object* o = rt().CreateObject(name);
    o->GetTransform().SetPosition(at);
    o->AddComponent<eng::BoxCollider>()->SetSize(size);
    return o;
  }

  eng::UiWidget* slot = nullptr;
  std::function<void()> during_press;
  GameUtils::RaycastHit hit;
};

TEST_F(Rays, TheUiCameraRayFindsTheToolkitBoxUnderTheTouch) {
  bool named = false, other = true;
  PressAt(20, -30, [&] {
    // The order matters for the checks after the press: the Cover lookup runs last, so hit comes
    // from the cast that returned false.
    named = GameUtils::raycastHit("Slot", true, hit);
    other = GameUtils::raycastHit("Cover", true, hit);
  });
  EXPECT_TRUE(named);
  EXPECT_FALSE(other) << "a hit on another object is no hit";
  ASSERT_TRUE(hit.object);
  EXPECT_EQ(hit.object->GetName(), "Slot") << "the record holds the nearest hit even when the name differs";
  // The hit point is in world space. Taken back into the root's space it must give the pressed
  // position, (20, -30).
  const Vec3 local = root_object().GetTransform().InverseTransformPoint(hit.point);
  EXPECT_NEAR(local.x, 20, 0.01f);
  EXPECT_NEAR(local.y, -30, 0.01f);

  // The successful cast shows a yellow line to the hit point for a second.
  const std::vector<DebugDraw::Line> lines = DebugDraw::Of(rt()).Lines();
  // Two casts ran but only one line exists, so the cast with the wrong name drew nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].end, hit.point);
  EXPECT_EQ(lines[0].color, eng::Color::kYellow);
  EXPECT_EQ(lines[0].duration, 1.0f);
  Advance(1.1f);
  EXPECT_TRUE(DebugDraw::Of(rt()).Lines().empty());
}

TEST_F(Rays, ANamedLayerLimitsTheCastAndAnEmptyOneDoesNot) {
  // The UI camera's near plane is 10 units in front of the widgets.
  struct Case {
    const char* layer;
    float distance;
    bool hits;
  };
  // With "UI" a distance of 5 ends before the near plane's 10 units to the widget, so it misses.
  // With an empty name the same 5 hits, so the distance does not limit that cast either. "Water"
  // is a layer that exists but is not the slot's.
  const Case cases[] = {{"UI", 100, true}, {"UI", 5, false}, {"", 5, true}, {"Water", 100, false}};
  for (const Case& c : cases) {
    // Starting from the opposite of the expected value makes the case fail if the press never ran
    // the function.
    bool result = !c.hits;
    PressAt(0, 0, [&] { result = GameUtils::raycastHit("Slot", true, hit, c.layer, c.distance); });
    EXPECT_EQ(result, c.hits) << "layer \"" << c.layer << "\" distance " << c.distance;
  }
  bool unknown = true;
  PressAt(0, 0, [&] { unknown = GameUtils::raycastHit("Slot", true, hit, "NoSuchLayer"); });
  // A name without a layer gives a miss and an error; it does not fall back to an unlimited cast
  // as the empty name does.
  EXPECT_FALSE(unknown);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no layer is named NoSuchLayer"));
}

TEST_F(Rays, ThereIsNoTouchPointOutsideTouchDelivery) {
  // This call is made from the test body and not through PressAt, so no touch position exists to
  // cast from.
  EXPECT_FALSE(GameUtils::raycastHit("Slot", true, hit));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "GameUtils.raycastHit: no touch is being delivered"));
}

TEST_F(Rays, MainCameraCastsGoToThePhysicsWorldAndTheNearestHitWins) {
  MainCamera();
  Box("Cube", Vec3(100, 0, 0));
  // At z = -2 this box is nearer to the camera than the cube, so a cast that did not skip its
  // layer would report it and fail on the name.
  Box("Hidden", Vec3(100, 0, -2))->SetLayer(eng::LayerTable::kIgnoreRaycast);
  bool named = false, viewport = false;
  PressAt(0, 0, [&] {
    named = GameUtils::raycastHit("Cube", false, hit);
    viewport = GameUtils::raycastHitViewport("Cube", hit);
  });
  EXPECT_TRUE(named) << "through the screen centre, past the layer that casts ignore";
  EXPECT_TRUE(viewport) << "the touch's pixels are turned into a viewport point";
  // The record is from the viewport cast, which ran last. The cube's centre is at z = 0 and its
  // size is 1, so the face towards the camera is at z = -0.5, with a normal pointing back at the
  // camera.
  EXPECT_TRUE(eng::ApproxEqual(hit.point, Vec3(100, 0, -0.5f), 1e-3f));
  EXPECT_TRUE(eng::ApproxEqual(hit.normal, Vec3(0, 0, -1), 1e-4f));

  // Through the UI camera a physics collider in front of the slot is the nearer hit.
  Box("Shield", Vec3(0, 0, -0.01f), Vec3(1, 1, 0));
  // The shield lies 0.01 in front of the slot's centre. The cast reports it as the nearest hit, so
  // the lookup for "Slot" fails instead of looking through to the widget behind.
  bool shield = false, slot_hit = true;
  PressAt(0, 0, [&] {
    slot_hit = GameUtils::raycastHit("Slot", true, hit);
    shield = hit.object && hit.object->GetName() == "Shield";
  });
  EXPECT_FALSE(slot_hit);
  EXPECT_TRUE(shield);
}

TEST_F(Rays, AnObjectsOwnAxesGiveTheDirectionOfTheInstanceCast) {
  // This overload belongs to a component instance and casts from a given object, so it needs
  // neither a touch nor a camera.
  auto* utils = rt().CreateObject("GameUtils")->AddComponent<GameUtils>();
  eng::Object* eye = rt().CreateObject("eye");
  eye->GetTransform().SetPosition(Vec3(1, 2, 3));
  eye->GetTransform().SetEulerAngles(Vec3(0, 90, 0));  // its forward is world +x
  Box("Wall", Vec3(6.5f, 2, 3));
  // The direction is in the eye's own space: (0, 0, 1) becomes world +x after the quarter turn.
  // The wall's near face is at 6.5 - 0.5 = 6.
  EXPECT_TRUE(utils->raycastHit(eye, "Wall", hit, Vec3(0, 0, 1)));
  EXPECT_TRUE(eng::ApproxEqual(hit.point, Vec3(6, 2, 3), 1e-4f));
  EXPECT_FALSE(utils->raycastHit(eye, "Floor", hit, Vec3(0, 0, 1)));
  // The turn is about the y axis, so the eye's up is still world up and the ray runs along the
  // wall's side of the room without meeting it.
  EXPECT_FALSE(utils->raycastHit(eye, "Wall", hit, Vec3(0, 1, 0))) << "upwards misses it";
}

TEST_F(Rays, TurningToTheTouchLooksAtTheHitPointOverTheGivenTime) {
  MainCamera();
  // The near face lies at -5 - 0.5 = -5.5, between the camera at z = -10 and the princess at z =
  // 10.
  eng::Object* floor = Box("Floor", Vec3(100, 0, -5));
  eng::Object* princess = rt().CreateObject("princess");
  princess->GetTransform().SetPosition(Vec3(100, 0, 10));
  PressAt(0, 0, [&] { GameUtils::turnToTouchPos(princess, 0.1f); });
  // 0.2 seconds outlast the turn of 0.1, so the final rotation is checked and not one on the way.
  Advance(0.2f);
  // The hit point (100, 0, -5.5) lies straight behind her.
  EXPECT_TRUE(eng::ApproxEqual(princess->GetTransform().TransformDirection(Vec3(0, 0, 1)), Vec3(0, 0, -1), 1e-3f));

  floor->SetActive(false);  // nothing under the finger: she stays as she is
  const eng::Quat before = princess->GetTransform().Rotation();
  PressAt(0, 0, [&] { GameUtils::turnToTouchPos(princess); });
  Advance(0.2f);
  // The princess has no collider herself, so with the floor inactive the ray meets nothing and no
  // turn starts.
  EXPECT_TRUE(eng::ApproxEqual(princess->GetTransform().Rotation(), before));
}

TEST_F(Rays, ThePointerPicksCanvasElementsTopMostFirst) {
  // Asked before an event system exists, the lookup returns null and logs an error.
  EXPECT_EQ(GameUtils::OnePointColliderObject(), nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "the scene has no event system"));
  rt().CreateObject("EventSystem")->AddComponent<eng::EventSystem>();
  eng::Object* canvas = rt().CreateObject("Canvas");
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>();
  // Both elements have the same size and place, so only their order decides: the later sibling
  // lies on top.
  for (const char* name : {"under", "over"}) {
    eng::Object* o = rt().CreateObject(name, canvas);
    auto* r = o->AddComponent<eng::RectTransform>();
    r->SetAnchorMin(Vec2(0.5f));
    r->SetAnchorMax(Vec2(0.5f));
    r->SetSizeDelta(Vec2(200, 200));
    o->AddComponent<eng::Graphic>();
  }
  Frames(1);
  // This is the centre of the 1024 x 768 screen, where both elements are anchored.
  in().SetPointerPosition(Vec2(512, 384));
  Frames(1);
  struct Case {
    const char* name;
    const char* found;
  };
  // An empty name takes the top element, while a given name is searched through the whole stack.
  // This differs from the ray casts, where a nearer object with another name means a miss.
  for (const Case& c : {Case{"", "over"}, Case{"under", "under"}, Case{"elsewhere", nullptr}}) {
    eng::Object* o = GameUtils::OnePointColliderObject(c.name);
    // A missing element is compared as "(none)", because a string must not be built from or
    // compared with a null char pointer.
    EXPECT_EQ(o ? o->GetName() : "(none)", c.found ? c.found : "(none)") << c.name;
  }
  in().SetPointerPosition(Vec2(10, 10));
  Frames(1);
  EXPECT_EQ(GameUtils::OnePointColliderObject(), nullptr);
}

TEST_F(Rays, InterfaceObjectsAreFoundUnderTheUiRootChildrenFirst) {
  // A deeper namesake is found until a direct child of the root bears the name.
  eng::Object* popup = eng::AddChild(rt(), &root_object(), "Popup");
  eng::Object* deep = eng::AddChild(rt(), eng::AddChild(rt(), popup, "Frame"), "NextButton");
  eng::Object* hidden = eng::AddChild(rt(), popup, "PauseButton");
  hidden->SetActive(false);
  EXPECT_EQ(GameUtils::FindGuiGameObject("NextButton"), deep);
  eng::Object* direct = eng::AddChild(rt(), &root_object(), "NextButton");
  // The direct child wins although it was added after the popup that holds the deeper one.
  EXPECT_EQ(GameUtils::FindGuiGameObject("NextButton"), direct);
  EXPECT_EQ(GameUtils::FindGuiGameObject("PauseButton"), hidden) << "inactive objects count";
  EXPECT_EQ(GameUtils::FindGuiComponent<eng::UiWidget>("Slot"), slot);
  // The object is found by name but lacks the asked component, which gives null just as a missing
  // name does.
  EXPECT_EQ(GameUtils::FindGuiComponent<eng::UiPanel>("Slot"), nullptr);
  EXPECT_EQ(GameUtils::FindGuiGameObject("Missing"), nullptr);
  // A namesake at the top of the scene shows that the search does not spread beyond the UI root
  // once that root is inactive.
  rt().CreateObject("Slot");  // outside the UI root
  root_object().SetActive(false);
  EXPECT_EQ(GameUtils::FindGuiGameObject("Slot"), nullptr) << "no active UI root";
}

}  // namespace
