// The tween kinds: transforms, shakes, colour trees, properties, generic values, cameras.

#include <cmath>
#include <functional>

#include "engine/math/quaternion.h"
#include "engine/math/rotation.h"
#include "engine/render/camera.h"
#include "tests/engine/tween/tween_fixture.h"

namespace eng {
namespace {

// One row of the transform table. setup may be null and runs before the tween is made; make
// returns the new tween so the loop can still set its ease; the two predicates inspect the object
// at half time and at the end.
struct TransformCase {
  const char* name;
  std::function<void(Object*)> setup;
  std::function<Tween&(TweenManager&, Object*)> make;
  std::function<bool(Object*)> at_half;
  std::function<bool(Object*)> at_end;
};

// Compares by distance, for values that pass through parent transforms or interpolation. Rows that
// expect the exact end value use == instead.
bool Near(Vec3 a, Vec3 b, float eps = 1e-3f) { return glm::length(a - b) < eps; }
// Compares orientations, not angle triples, so a turn that ends at 540 degrees can be checked
// against 180.
bool Turned(Quat q, Vec3 euler) { return ApproxEqual(q, QuatFromEuler(euler)); }

TEST(TweenKinds, TransformTweensReachHalfwayAndTheirEnd) {
  // The parent sits at x = 10, so a world move to 12 passes 11 at half time and ends at local x =
  // 2. The rotation rows differ in route: 350 to 30 the short way is 40 degrees and passes 10; a
  // full 540 passes 270 and ends facing 180; a relative -340 from 350 goes the long way, through
  // 180, and ends at 10.
  const TransformCase cases[] = {
      {"world position under a moved parent", nullptr,
       [](TweenManager& m, Object* o) -> Tween& { return m.Move(o, Vec3(12, 0, 0), 1); },
       [](Object* o) { return Near(o->GetTransform().Position(), Vec3(11, 0, 0)); },
       [](Object* o) { return Near(o->GetTransform().LocalPosition(), Vec3(2, 0, 0)); }},
      {"local position", nullptr, [](TweenManager& m, Object* o) -> Tween& { return m.MoveLocal(o, Vec3(0, 4, 0), 1); },
       [](Object* o) { return Near(o->GetTransform().LocalPosition(), Vec3(0, 2, 0)); },
       [](Object* o) { return o->GetTransform().LocalPosition() == Vec3(0, 4, 0); }},
      {"one world axis keeps the others", [](Object* o) { o->GetTransform().SetLocalPosition(Vec3(1, 2, 3)); },
       [](TweenManager& m, Object* o) -> Tween& { return m.MoveAxis(o, TweenAxis::Z, 23, 1); },
       [](Object* o) { return Near(o->GetTransform().Position(), Vec3(11, 2, 13)); },
       [](Object* o) { return Near(o->GetTransform().Position(), Vec3(11, 2, 23)); }},
      {"one local axis", nullptr, [](TweenManager& m, Object* o) -> Tween& { return m.MoveLocalAxis(o, TweenAxis::Y, -2, 1); },
       [](Object* o) { return Near(o->GetTransform().LocalPosition(), Vec3(0, -1, 0)); },
       [](Object* o) { return o->GetTransform().LocalPosition() == Vec3(0, -2, 0); }},
      {"euler the short way", [](Object* o) { o->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 350)); },
       [](TweenManager& m, Object* o) -> Tween& { return m.RotateLocal(o, Vec3(0, 0, 30), 1); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 0, 10)); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 0, 30)); }},
      {"euler in full turns", nullptr,
       [](TweenManager& m, Object* o) -> Tween& { return m.RotateLocal(o, Vec3(0, 540, 0), 1, RotateMode::Full); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 270, 0)); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 180, 0)); }},
      {"relative euler", [](Object* o) { o->GetTransform().SetLocalEulerAngles(Vec3(0, 0, 350)); },
       [](TweenManager& m, Object* o) -> Tween& { return m.RotateLocal(o, Vec3(0, 0, -340), 1).SetRelative(); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 0, 180)); },
       [](Object* o) { return Turned(o->GetTransform().LocalRotation(), Vec3(0, 0, 10)); }},
      {"to a quaternion", nullptr,
       [](TweenManager& m, Object* o) -> Tween& { return m.Rotate(o, QuatFromEuler(Vec3(90, 0, 0)), 1); },
       [](Object* o) { return Turned(o->GetTransform().Rotation(), Vec3(45, 0, 0)); },
       [](Object* o) { return Turned(o->GetTransform().Rotation(), Vec3(90, 0, 0)); }},
      {"scale", nullptr, [](TweenManager& m, Object* o) -> Tween& { return m.Scale(o, 3.0f, 1); },
       [](Object* o) { return Near(o->GetTransform().LocalScale(), Vec3(2)); },
       [](Object* o) { return o->GetTransform().LocalScale() == Vec3(3); }},
      {"move and turn", nullptr,
       [](TweenManager& m, Object* o) -> Tween& { return m.MoveRotate(o, Vec3(10, 4, 0), QuatFromEuler(Vec3(0, 90, 0)), 1); },
       [](Object* o) {
         // The position starts at the parent's x = 10 with y = 0, so only y moves; both parts must
         // be halfway at the same moment.
         return Near(o->GetTransform().Position(), Vec3(10, 2, 0)) && Turned(o->GetTransform().Rotation(), Vec3(0, 45, 0));
       },
       [](Object* o) { return Turned(o->GetTransform().Rotation(), Vec3(0, 90, 0)); }},
      {"look at a point", nullptr,
       [](TweenManager& m, Object* o) -> Tween& { return m.LookAt(o, Vec3(20, 0, 0), 1); },
       [](Object* o) { return Turned(o->GetTransform().Rotation(), Vec3(0, 45, 0)); },
       [](Object* o) { return Near(o->GetTransform().Forward(), Vec3(1, 0, 0)); }},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh runtime per row keeps objects and tweens of one row out of the next, which the live
    // count at the end depends on.
    testing::EngineHarness h;
    Object* parent = h.rt().CreateObject("parent");
    parent->GetTransform().SetLocalPosition(Vec3(10, 0, 0));
    Object* o = h.rt().CreateObject("o", parent);
    if (c.setup) c.setup(o);
    // Linear makes half the time mean half the value; the default ease would already be at three
    // quarters.
    c.make(TweenManager::Of(h.rt()), o).SetEase(Ease::Linear);
    // The first frame only applies the start values, so 31 frames make 30 timed ones, or 0.5 s of
    // the 1 s tween.
    h.Frames(31);
    EXPECT_TRUE(c.at_half(o));
    h.Frames(30);
    EXPECT_TRUE(c.at_end(o));
    // A finished tween must also leave the manager, not just stop moving.
    EXPECT_EQ(TweenManager::Of(h.rt()).LiveCount(), 0u);
  }
}

// Runs one position shake in its own runtime and returns the offset from the start after each
// frame. The 31 frames cover the untimed first step plus the whole 0.5 s, so the first entry is
// the start and the last is the end.
std::vector<Vec3> ShakePath(std::uint64_t seed, Vec3 strength, float randomness, bool fade_out) {
  testing::EngineHarness h;
  // Seeded before the shake is made, so that all numbers it draws come from this seed.
  h.rt().GetRandom().Seed(seed);
  Object* o = h.rt().CreateObject("o");
  // A start away from the origin shows that the shake is added to the position rather than
  // replacing it.
  o->GetTransform().SetLocalPosition(Vec3(5, 5, 5));
  TweenManager::Of(h.rt()).ShakePosition(o, 0.5f, strength, 20, randomness, fade_out);
  std::vector<Vec3> path;
  for (int i = 0; i < 31; ++i) {
    h.Frames(1);
    path.push_back(o->GetTransform().LocalPosition() - Vec3(5));
  }
  return path;
}

TEST(TweenKinds, ShakesAreSeededBoundedAndEndAtTheStart) {
  const std::vector<Vec3> a = ShakePath(7, Vec3(2, 1, 0), 90, true);
  // Exact comparison of all 31 samples: the same seed must replay the same path bit for bit, while
  // another seed must differ.
  EXPECT_EQ(a, ShakePath(7, Vec3(2, 1, 0), 90, true));
  EXPECT_NE(a, ShakePath(8, Vec3(2, 1, 0), 90, true));
  EXPECT_EQ(a.front(), Vec3(0));
  EXPECT_EQ(a.back(), Vec3(0));
  float biggest = 0;
  // Strength limits each axis separately, and an axis of strength 0 must not move at all. The
  // small slack covers rounding from adding and subtracting the start position.
  for (const Vec3& v : a) {
    EXPECT_LE(std::fabs(v.x), 2.0f + 1e-4f);
    EXPECT_LE(std::fabs(v.y), 1.0f + 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
    biggest = std::max(biggest, std::fabs(v.x));
  }
  // A shake that never moved would pass all the limits above, so some real movement is required.
  EXPECT_GT(biggest, 0.1f);

  // No randomness: every swing heads back the other way along one line.
  const std::vector<Vec3> line = ShakePath(3, Vec3(1, 0, 0), 0, false);
  // A turn is a sign change between two neighbouring steps. Offsets 0, 0.5, 0.3 give steps 0.5 and
  // -0.2, whose product is negative, so one turn is counted. Three samples are needed, hence the
  // start at 2.
  int turns = 0;
  for (std::size_t i = 2; i < line.size(); ++i)
    if ((line[i].x - line[i - 1].x) * (line[i - 1].x - line[i - 2].x) < 0) ++turns;
  EXPECT_GE(turns, 8);
}

TEST_F(TweenTest, RotationAndScaleShakesReturnToTheStart) {
  Object* o = Make();
  // Start values other than identity and 1 would expose a shake that returns to the defaults
  // instead of to where it began.
  o->GetTransform().SetLocalEulerAngles(Vec3(0, 30, 0));
  o->GetTransform().SetLocalScale(Vec3(2));
  tw().ShakeRotation(o, 0.3f, 20.0f);
  tw().ShakeScale(o, 0.3f, 1.1f, 2, 0);
  // Five frames land inside the shakes. The next 15 bring the total to 20, one more than the 19
  // that 0.3 s needs with the untimed first step.
  Frames(5);
  EXPECT_FALSE(ApproxEqual(o->GetTransform().LocalRotation(), QuatFromEuler(Vec3(0, 30, 0))));
  Frames(15);
  EXPECT_TRUE(ApproxEqual(o->GetTransform().LocalRotation(), QuatFromEuler(Vec3(0, 30, 0))));
  EXPECT_TRUE(Near(o->GetTransform().LocalScale(), Vec3(2), 1e-5f));
}

TEST_F(TweenTest, ColourOfAnObjectAndAllItsChildren) {
  Object* root = Make("root");
  Object* child = rt().CreateObject("child", root);
  // An inactive grandchild checks both the depth of the walk and that inactive objects are not
  // skipped.
  Object* hidden = rt().CreateObject("hidden", child);
  hidden->SetActive(false);
  auto* a = root->AddComponent<Tinted>();
  auto* b = child->AddComponent<Tinted>();
  auto* c = hidden->AddComponent<Tinted>();
  // b starts from clear black while the others start white, so each component has to blend from
  // its own colour: at half time red rises to 0.5 on b while green falls to 0.5 on a.
  b->color = Color(0, 0, 0, 0);
  tw().ColorWithChildren(root, Color(1, 0, 1, 1), 0.5f).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(a->color.g, 0.5f, 1e-4f);
  EXPECT_NEAR(b->color.r, 0.5f, 1e-4f);
  EXPECT_NEAR(c->color.g, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(b->color, Color(1, 0, 1, 1));
  // This call is checked with no frame in between, so it has to set the colours at once.
  SetColorWithChildren(root, Color::kRed);
  EXPECT_EQ(c->color, Color::kRed);
  EXPECT_TRUE(a->color == Color::kRed && b->color == Color::kRed);

  b->color = Color(0, 1, 0, 1);
  // Only alpha may change: a keeps its red and b its green while both fade.
  tw().AlphaWithChildren(root, 0.0f, 0.5f).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(a->color.a, 0.5f, 1e-4f);
  EXPECT_EQ(a->color.r, 1.0f);
  EXPECT_EQ(b->color.g, 1.0f);
  Frames(15);
  EXPECT_EQ(b->color, Color(0, 1, 0, 0));
}

TEST_F(TweenTest, PropertyTweensThroughGettersAndSetters) {
  Color panel = Color(0.2f, 0.4f, 0.6f, 1.0f);
  // The address of panel serves as the target key, which lets the Kill below find this tween
  // although no engine object is involved.
  TweenProperty<Color> colour{TweenId::Key(&panel), [&] { return panel; }, [&](Color c) { panel = c; }};
  tw().Alpha(colour, 0.0f, 0.5f).SetEase(Ease::Linear);
  float fill = 0;
  // Both getter and target are left empty: with the start value passed in, there is nothing to
  // read.
  tw().FromTo(TweenProperty<float>{{}, {}, [&](float v) { fill = v; }}, 1.0f, 3.0f, 0.5f).SetEase(Ease::Linear);
  Vec2 anchored(0, 0);
  // This form reads its start through the getter, while the setter-only form below is given both
  // ends.
  tw().Value<Vec2>([&] { return anchored; }, [&](Vec2 v) { anchored = v; }, Vec2(10, -10), 0.5f).SetEase(Ease::Linear);
  float shown = 0;
  tw().Value<float>([&](float v) { shown = v; }, 0.0f, 8.0f, 0.5f).SetEase(Ease::Linear);
  Frames(16);
  EXPECT_NEAR(panel.a, 0.5f, 1e-4f);
  EXPECT_EQ(panel.r, 0.2f);
  EXPECT_NEAR(fill, 2.0f, 1e-4f);
  EXPECT_NEAR(anchored.x, 5.0f, 1e-4f);
  EXPECT_NEAR(shown, 4.0f, 1e-4f);
  // Killing leaves the value where it stands: alpha is still 0.5 after 15 more frames, while the
  // other tweens reach their ends.
  EXPECT_EQ(tw().Kill(TweenId::Key(&panel), TweenMatch::Target), 1);
  Frames(15);
  EXPECT_EQ(fill, 3.0f);
  EXPECT_EQ(anchored, Vec2(10, -10));
  EXPECT_NEAR(panel.a, 0.5f, 1e-4f);

  // Without a getter and without a start value the tween has nothing to begin from, so the manager
  // logs an error.
  tw().To(TweenProperty<float>{{}, {}, [&](float v) { fill = v; }}, 1.0f, 1.0f);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "needs a getter"));
}

TEST_F(TweenTest, CameraFieldOfView) {
  auto* camera = Make("camera")->AddComponent<Camera>();
  tw().FieldOfView(camera, 30.0f, 0.5f).SetEase(Ease::Linear);
  Frames(16);
  // 45 is halfway to 30 from a starting field of view of 60.
  EXPECT_NEAR(camera->field_of_view, 45.0f, 1e-3f);
  EXPECT_TRUE(tw().IsTweening(camera, TweenMatch::Target));
  // Destroying just the component, not its object, is enough to end a tween that targets it, by
  // the next frame.
  rt().Destroy(camera);
  Frames(1);
  EXPECT_EQ(tw().LiveCount(), 0u);
}

}  // namespace
}  // namespace eng
