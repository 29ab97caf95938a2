// A reader keeps a transform's change stamp to know, by one comparison, whether the transform
// is as it saw it (the physics world looks again only at the objects whose stamps moved on):
// every change of the local values or of the parent must give a new stamp, while objects
// below keep theirs and a value set again as it was changes nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "engine/math/rotation.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

using ChangeStamps = testing::EngineTest;

// Each row of the table is one change, made to a freshly built tree of four objects. Every
// object's stamp is read before and after it, and whether the stamp differs is compared with
// whether the row lists that object's name. A row therefore fails both when a listed object keeps
// its stamp and when an unlisted one gets a new one.
TEST_F(ChangeStamps, EveryChangeOfAnObjectsOwnValuesOrParentAndNothingElse) {
  struct Tree {
    Object* parent;
    Object* child;
    Object* leaf;
    Object* other;
  };
  struct Case {
    const char* name;
    std::function<void(Runtime&, Tree&)> change;
    // Holds names as the loop below gives them to CreateObject; an empty set means that no object
    // in the tree may get a new stamp.
    std::set<std::string> restamped;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Case cases[] = {
      {"own position", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalPosition({3, 0, -2}); }, {"child"}},
      {"own rotation", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalRotation(QuatFromEuler({0, 90, 0})); }, {"child"}},
      {"own angles", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalEulerAngles({5, 0, 0}); }, {"child"}},
      {"own scale", [](Runtime&, Tree& t) { t.child->GetTransform().SetLocalScale({1, 4, 0.5f}); }, {"child"}},
      {"world position", [](Runtime&, Tree& t) { t.child->GetTransform().SetPosition({9, 9, 9}); }, {"child"}},
      {"world rotation", [](Runtime&, Tree& t) { t.child->GetTransform().SetRotation(QuatFromEuler({0, 0, 60})); }, {"child"}},
      {"translated", [](Runtime&, Tree& t) { t.child->GetTransform().Translate({1, 2, 3}); }, {"child"}},
      {"rotated", [](Runtime&, Tree& t) { t.child->GetTransform().Rotate({0, 45, 0}, Space::World); }, {"child"}},
      {"turned round a point", [](Runtime&, Tree& t) { t.child->GetTransform().RotateAround({1, 1, 1}, {0, 1, 0}, 70); },
       {"child"}},
      {"looks at a point", [](Runtime&, Tree& t) { t.child->GetTransform().LookAt({-3, 4, 10}); }, {"child"}},
      {"reset", [](Runtime&, Tree& t) { t.child->GetTransform().Reset(); }, {"child"}},
      {"moved and moved back",
       [](Runtime&, Tree& t) {
         Transform& x = t.child->GetTransform();
         const Vec3 was = x.LocalPosition();
         // With the setup below, x goes from 1 to 2 and back to 1. The values end as they began,
         // so a stamp worked out from the values alone would fail this row.
         x.SetLocalPosition(was + Vec3(1, 0, 0));
         x.SetLocalPosition(was);
       },
       {"child"}},
      {"parent moved: those below keep theirs", [](Runtime&, Tree& t) { t.parent->GetTransform().SetLocalPosition({5, 5, 5}); },
       {"parent"}},
      {"put under another parent, local kept", [](Runtime&, Tree& t) { t.child->SetParent(t.other, false); }, {"child"}},
      {"put under another parent, world kept", [](Runtime&, Tree& t) { t.child->SetParent(t.other, true); }, {"child"}},
      {"put among the roots, local kept", [](Runtime&, Tree& t) { t.child->SetParent(nullptr, false); }, {"child"}},
      {"made persistent", [](Runtime& rt, Tree& t) { rt.MarkPersistent(t.child); }, {"child"}},
      {"set again as it is",
       [](Runtime&, Tree& t) {
         Transform& x = t.child->GetTransform();
         x.SetLocalPosition(x.LocalPosition());
         // The rotation goes back as the quaternion just read, not through Euler angles, whose
         // conversion could round it to a slightly different value.
         x.SetLocalRotation(x.LocalRotation());
         x.SetLocalScale(x.LocalScale());
       },
       {}},
      {"the same parent again", [](Runtime&, Tree& t) { t.child->SetParent(t.parent, false); }, {}},
      {"a parent refused (its own descendant)", [](Runtime&, Tree& t) { t.parent->SetParent(t.leaf, false); }, {}},
      {"a value refused (not a number)", [nan](Runtime&, Tree& t) { t.child->GetTransform().SetLocalPosition({nan, 0, 0}); }, {}},
  };
  for (const Case& c : cases) {
    Restart();
    Tree t;
    t.parent = rt().CreateObject("parent");
    t.child = rt().CreateObject("child", t.parent);
    t.leaf = rt().CreateObject("leaf", t.child);
    t.other = rt().CreateObject("other");
    t.parent->GetTransform().SetLocalScale({2, 2, 2});
    // The child starts away from the defaults so that "reset" has something to change. Under the
    // parent's scale of 2, local (1, 0, 0) lies at world (2, 0, 0) with the parent at the origin,
    // so keeping the world place under "other", at x = -4 and unscaled, needs local x = 6.
    t.child->GetTransform().SetLocalPosition({1, 0, 0});
    t.child->GetTransform().SetLocalEulerAngles({10, 0, 20});
    t.other->GetTransform().SetLocalPosition({-4, 0, 0});
    const std::vector<Object*> all = {t.parent, t.child, t.leaf, t.other};
    std::vector<std::uint64_t> before;
    // Read only once the setup is complete, so its own changes don't count; before[i] belongs to
    // all[i].
    for (Object* o : all) before.push_back(o->GetTransform().ChangeStamp());
    c.change(rt(), t);
    for (std::size_t i = 0; i < all.size(); ++i) {
      const bool restamped = all[i]->GetTransform().ChangeStamp() != before[i];
      // For "parent moved", "parent" must differ, while "child", "leaf" and "other" must compare
      // equal, though the first two move in the world.
      EXPECT_EQ(restamped, c.restamped.count(all[i]->GetName()) == 1) << c.name << ": " << all[i]->GetName();
    }
  }
}

}  // namespace
}  // namespace eng
