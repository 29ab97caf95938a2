// World values are kept between reads: every change of a local value, of a parent or of
// the hierarchy must show in the next read of the object and of everything below it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/rotation.h"
#include "engine/testing/engine_test.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {

using WorldValues = testing::EngineTest;

// The world matrix from the local values alone, through the live parents.
Mat4 Expected(const Object* o) {
  const Transform& t = o->GetTransform();
  // Read from right to left: a point is scaled, then rotated, then moved. The rotation is
  // normalized because a quaternion that is not of unit length would give a matrix that is no pure
  // rotation.
  const Mat4 local = glm::translate(Mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(glm::normalize(t.LocalRotation())) *
                     glm::scale(Mat4(1.0f), t.LocalScale());
  // The parent's matrix stands on the left, so the local result is carried up one level per call
  // until a root. In the tree below, the child at (1, 0, 0) under a parent scaled by 2 at (0, 1,
  // 0) comes to (2, 1, 0) in the grandparent's space.
  return o->Parent() ? Expected(o->Parent()) * local : local;
}
// Rotations are multiplied apart from the matrices, since an uneven scale above a rotated object
// shears the matrix and no plain rotation could be read back from it.
Quat ExpectedRotation(const Object* o) {
  const Quat q = o->GetTransform().LocalRotation();
  return o->Parent() ? ExpectedRotation(o->Parent()) * q : q;
}
// Multiplies axis by axis and ignores rotations between the levels. A child scaled (1, 4, 0.5)
// under a parent scaled by 2 gives (2, 8, 1).
Vec3 ExpectedScale(const Object* o) {
  const Vec3 s = o->GetTransform().LocalScale();
  return o->Parent() ? ExpectedScale(o->Parent()) * s : s;
}

void ExpectNear(Vec3 got, Vec3 want, const std::string& what) {
  // The tolerance grows with the wanted value, as float error does: 0.002 around zero, 0.02 at 9.
  // The added 1 keeps it from shrinking to nothing at zero.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], 2e-3f * (1.0f + std::abs(want[i]))) << what << " axis " << i;
}

// Every world read of `o` against the values derived from the local ones.
void ExpectWorld(const Object* o, const std::string& what) {
  const Transform& t = o->GetTransform();
  const Mat4 m = Expected(o);
  // Three different nonzero components, one of them negative, so that a swapped axis or a lost
  // sign changes the result.
  const Vec3 probe(0.7f, -1.3f, 2.1f);
  ExpectNear(t.Position(), Vec3(m[3]), what + ": position of " + o->GetName());
  ExpectNear(t.TransformPoint(probe), Vec3(m * Vec4(probe, 1.0f)), what + ": point of " + o->GetName());
  // With w = 0 the translation column drops out; the point above uses w = 1 and includes it.
  ExpectNear(t.TransformVector(probe), Vec3(m * Vec4(probe, 0.0f)), what + ": vector of " + o->GetName());
  // Starts from the expected world point and not from TransformPoint, so two errors that cancel
  // out cannot pass. It needs scales without a zero, or there is no inverse.
  ExpectNear(t.InverseTransformPoint(Vec3(m * Vec4(probe, 1.0f))), probe, what + ": inverse point of " + o->GetName());
  ExpectNear(t.LossyScale(), ExpectedScale(o), what + ": scale of " + o->GetName());
  const Quat r = ExpectedRotation(o);
  // Directions are compared instead of quaternions, because q and -q are the same rotation with
  // different components.
  ExpectNear(t.Forward(), r * Vec3(0, 0, 1), what + ": forward of " + o->GetName());
  ExpectNear(t.Up(), r * Vec3(0, 1, 0), what + ": up of " + o->GetName());
  const Mat4 got = t.LocalToWorldMatrix();
  for (int c = 0; c < 4; ++c) ExpectNear(Vec3(got[c]), Vec3(m[c]), what + ": matrix column of " + o->GetName());
}

// grand > parent > child > leaf, and another root `other` with a child `aside`.
struct Tree {
  Object* grand;
  Object* parent;
  Object* child;
  Object* leaf;
  Object* other;
  Object* aside;
  // Reads the pointers as they are now, so a change that destroys an object has to put a live one
  // in its field before the next check.
  std::vector<Object*> All() const { return {grand, parent, child, leaf, other, aside}; }
};

// Parents are made before their children because each is passed to CreateObject. The values differ
// from level to level, so that a world value kept from before a change or a move is unlikely to
// match the new one by chance.
Tree MakeTree(Runtime& rt) {
  Tree t;
  t.grand = rt.CreateObject("grand");
  t.parent = rt.CreateObject("parent", t.grand);
  t.child = rt.CreateObject("child", t.parent);
  t.leaf = rt.CreateObject("leaf", t.child);
  t.other = rt.CreateObject("other");
  t.aside = rt.CreateObject("aside", t.other);
  t.grand->GetTransform().SetLocalPosition({1, 2, 3});
  t.grand->GetTransform().SetLocalEulerAngles({0, 30, 0});
  t.parent->GetTransform().SetLocalPosition({0, 1, 0});
  t.parent->GetTransform().SetLocalScale({2, 2, 2});
  t.child->GetTransform().SetLocalPosition({1, 0, 0});
  t.child->GetTransform().SetLocalEulerAngles({10, 0, 20});
  t.leaf->GetTransform().SetLocalPosition({0, 0, 1});
  t.other->GetTransform().SetLocalPosition({-4, 0, 0});
  t.other->GetTransform().SetLocalEulerAngles({0, 0, 90});
  // The uneven scale works together with the quarter turn: the aside's local (0, 2, 0) is
  // stretched to (0, 6, 0), turned to (-6, 0, 0) and moved to (-10, 0, 0).
  t.other->GetTransform().SetLocalScale({1, 3, 1});
  t.aside->GetTransform().SetLocalPosition({0, 2, 0});
  return t;
}

// The expected values are derived from the local ones after the change, so a case needs no numbers
// of its own. It proves that world and local values agree, not that the change wrote particular
// local values.
TEST_F(WorldValues, EveryChangeShowsInTheNextReadOfTheObjectAndEverythingBelowIt) {
  struct Case {
    const char* name;
    // Takes the tree by reference because a case may replace one of its pointers.
    std::function<void(Runtime&, Tree&)> change;
  };
  const Case cases[] = {
      {"own position", [](Runtime&, Tree& t) { t.leaf->GetTransform().SetLocalPosition({3, 0, -2}); }},
      {"own rotation", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalEulerAngles({0, 90, 0}); }},
      {"own scale", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalScale({1, 4, 0.5f}); }},
      {"parent position", [](Runtime&, Tree& t) { t.parent->GetTransform().SetLocalPosition({5, 5, 5}); }},
      {"parent rotation", [](Runtime&, Tree& t) { t.parent->GetTransform().SetLocalRotation(QuatFromEuler({45, 0, 0})); }},
      {"parent scale", [](Runtime&, Tree& t) { t.parent->GetTransform().SetLocalScale({0.5f, 3, 1}); }},
      {"grandparent position", [](Runtime&, Tree& t) { t.grand->GetTransform().SetLocalPosition({-7, 0, 2}); }},
      {"grandparent rotation", [](Runtime&, Tree& t) { t.grand->GetTransform().SetLocalEulerAngles({0, -120, 15}); }},
      {"grandparent scale", [](Runtime&, Tree& t) { t.grand->GetTransform().SetLocalScale({3, 3, 3}); }},
      {"grandparent world position", [](Runtime&, Tree& t) { t.grand->GetTransform().SetPosition({9, 9, 9}); }},
      {"parent world rotation", [](Runtime&, Tree& t) { t.parent->GetTransform().SetRotation(QuatFromEuler({0, 0, 60})); }},
      {"parent translated", [](Runtime&, Tree& t) { t.parent->GetTransform().Translate({1, 2, 3}); }},
      {"parent rotated", [](Runtime&, Tree& t) { t.parent->GetTransform().Rotate({0, 45, 0}, Space::World); }},
      {"parent turned round a point",
       [](Runtime&, Tree& t) { t.parent->GetTransform().RotateAround({1, 1, 1}, {0, 1, 0}, 70); }},
      {"parent looks at a point", [](Runtime&, Tree& t) { t.parent->GetTransform().LookAt({-3, 4, 10}); }},
      {"parent reset", [](Runtime&, Tree& t) { t.parent->GetTransform().Reset(); }},
      {"child moved to another parent, local kept", [](Runtime&, Tree& t) { t.child->SetParent(t.aside, false); }},
      {"child moved to another parent, world kept", [](Runtime&, Tree& t) { t.child->SetParent(t.aside, true); }},
      {"parent moved to the roots", [](Runtime&, Tree& t) { t.parent->SetParent(nullptr, false); }},
      {"grandparent put under the other root", [](Runtime&, Tree& t) { t.grand->SetParent(t.aside, false); }},
      {"old parent destroyed after the child left",
       [](Runtime& rt, Tree& t) {
         // The child leaves first so that it is not below the parent being destroyed. Hanging it
         // under the new parent then shows whether anything kept for the old one is taken for
         // current.
         t.child->SetParent(t.other, false);
         rt.DestroyImmediate(t.parent);
         t.parent = rt.CreateObject("new parent", t.grand);  // may take the freed place
         t.parent->GetTransform().SetLocalPosition({0, -8, 0});
         t.child->SetParent(t.parent, false);
       }},
      {"an object made persistent", [](Runtime& rt, Tree& t) { rt.MarkPersistent(t.parent); }},
  };
  for (const Case& c : cases) {
    Restart();
    // Built anew for each case, after the restart, so no pointer or change from the case before is
    // carried over.
    Tree t = MakeTree(rt());
    // Without this first read nothing would have been kept yet, and a change that fails to mark
    // the values as outdated would go unnoticed.
    for (Object* o : t.All()) ExpectWorld(o, std::string(c.name) + " (before)");  // every value kept
    c.change(rt(), t);
    for (Object* o : t.All()) ExpectWorld(o, c.name);
  }
}

TEST_F(WorldValues, ATweenAndAContentCopyMoveWhatIsBelowThem) {
  Tree t = MakeTree(rt());
  TweenManager::Of(rt()).Move(t.grand, Vec3(10, 0, 0), 1.0f);
  // The shorter tween ends about halfway through the 30 frames, while the longer one is still
  // running at the end, so the leaf is checked with both ancestors moving and with one.
  TweenManager::Of(rt()).MoveLocal(t.child, Vec3(0, 4, 0), 0.25f);
  for (int frame = 0; frame < 30; ++frame) {
    // Reading before the frame runs leaves a kept value in place for the tweens to outdate.
    ExpectWorld(t.leaf, "leaf while the grandparent moves, frame " + std::to_string(frame));
    Frames(1);
  }
  // An object read, then given the values of another the way content is copied onto it.
  ExpectWorld(t.leaf, "before the copy");
  const Transform& from = t.aside->GetTransform();
  // Only the child is written and only the leaf is read, so the writes have to reach downwards. No
  // frame runs in between, so no tween can write over them.
  t.child->GetTransform().SetLocalPosition(from.LocalPosition());
  t.child->GetTransform().SetLocalRotation(QuatFromEuler({0, 0, 45}));
  t.child->GetTransform().SetLocalScale({2, 1, 1});
  ExpectWorld(t.leaf, "after the copy");
}

// Random changes and reads in any order: a value kept past a change anywhere above would be
// served stale at some read.
TEST_F(WorldValues, RandomChangesAndReadsAgreeWithValuesDerivedAfresh) {
  Random& random = rt().GetRandom();
  std::vector<Object*> objects;
  // Object i hangs under object i / 2, which already exists: 9 is under 4, then 2, 1 and 0, a
  // chain of five levels.
  for (int i = 0; i < 10; ++i) objects.push_back(rt().CreateObject("o" + std::to_string(i), i > 0 ? objects[i / 2] : nullptr));
  // The upper bound of the integer range is exclusive, so the size itself is never drawn as an
  // index.
  auto any = [&] { return objects[static_cast<std::size_t>(random.Range(0, static_cast<int>(objects.size())))]; };
  auto value = [&](float half) { return Vec3(random.Range(-half, half), random.Range(-half, half), random.Range(-half, half)); };
  for (int step = 0; step < 3000; ++step) {
    Object* o = any();
    Transform& t = o->GetTransform();
    const std::string what = "step " + std::to_string(step);
    // Draws 0 to 8: six kinds of change, and three numbers that fall to the default and read, so
    // about a third of the steps check something.
    switch (random.Range(0, 9)) {
      case 0: t.SetLocalPosition(value(3)); break;
      case 1: t.SetLocalEulerAngles(value(180)); break;
      // The bounds are reciprocals near 1: even ten such scales nested stay between about 0.11 and
      // 9.3, which keeps the inverse accurate.
      case 2: t.SetLocalScale(Vec3(random.Range(0.8f, 1.25f), random.Range(0.8f, 1.25f), random.Range(0.8f, 1.25f))); break;
      case 3: t.SetPosition(value(5)); break;
      case 4: {
        Object* p = random.Range(0, 4) == 0 ? nullptr : any();
        // Hanging an object under its own descendant would close a loop, and the recursion up the
        // parents would never end. Such a draw is skipped.
        if (!p || !p->IsChildOf(o)) o->SetParent(p, random.Range(0, 2) == 0);
        break;
      }
      case 5: t.Reset(); break;
      default: ExpectWorld(o, what); break;
    }
    // An EXPECT does not end the test, and one stale value could fail again in many later steps;
    // stopping here leaves the first failing step in view.
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace eng
