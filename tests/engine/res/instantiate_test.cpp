// Copies of templates and of live objects: what a copy carries, references, names,
// placement and the order of hooks.

#include <gtest/gtest.h>

#include "content_types.h"
#include "engine/res/instantiate.h"
#include "engine/res/template_asset.h"

namespace eng {
namespace {

using InstantiateTest = ContentTest;

// Exercises Instantiate, which copies a template found by its resource path, and CloneObject,
// which copies a live object with its subtree. The template tests read fixture files and check the
// copies' values, references and hook order, the last through the shared log calls. The clone
// tests start from MakeLiveTree, which sets values unlike the defaults so that a dropped one
// shows. Create and enable hooks have run when a copy is returned, while start hooks wait for the
// next frame.
TEST_F(InstantiateTest, ATemplateCopyHasEveryObjectFieldAndReferenceBeforeItsHooks) {
  Object* copy = Instantiate(rt(), "UI/Button");
  ASSERT_NE(copy, nullptr);
  // Creation hooks in pre-order, each already seeing its reference, then enable hooks.
  EXPECT_EQ(calls.Joined(), "button.create>Label label.create>Button(Clone) button.enable label.enable");
  EXPECT_EQ(copy->GetName(), "Button(Clone)");
  EXPECT_EQ(copy->Layer(), LayerTable::kUI);
  EXPECT_EQ(copy->Tag(), "Btn");
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 0));
  EXPECT_NEAR(copy->GetTransform().LocalEulerAngles().y, 90, 1e-3);
  EXPECT_EQ(copy->GetTransform().LocalScale(), Vec3(2));

  auto* mover = copy->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->label, "ok");
  EXPECT_EQ(mover->steps, (std::vector<int>{1, 2, 3}));
  // hits is described with false as its last argument, which keeps it out of clones but not out of
  // content: the template file can set it.
  EXPECT_EQ(mover->hits, 4);
  EXPECT_EQ(mover->target.Get(), copy->FindChild("Label"));
  Object* icon = copy->FindChild("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_FALSE(icon->ActiveSelf());
  EXPECT_EQ(mover->buddy.Get(), icon->GetComponent<Mover>());
  EXPECT_FALSE(icon->GetComponent<Mover>()->Enabled());
  ASSERT_TRUE(mover->atlas);
  EXPECT_EQ(mover->atlas.Get(), res().Load<AtlasAsset>("UI/Atlas/Main"));

  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "button.start label.start");
}

TEST_F(InstantiateTest, EachCopyIsFreshAndUnderAParentTakesTheTemplateValuesAsLocal) {
  Object* parent = rt().CreateObject("Parent");
  parent->GetTransform().SetPosition(Vec3(10, 0, 0));
  Object* a = Instantiate(rt(), "UI/Button", parent);
  Object* b = Instantiate(rt(), "UI/Button", parent);
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->Parent(), parent);
  EXPECT_EQ(parent->ChildCount(), 2);
  EXPECT_EQ(a->GetTransform().LocalPosition(), Vec3(1, 2, 0));
  // The parent's x of 10 plus the local x of 1 gives 11; y stays 2.
  EXPECT_EQ(a->GetTransform().Position(), Vec3(11, 2, 0));
  // References stay inside their own copy.
  EXPECT_EQ(b->GetComponent<Mover>()->target.Get(), b->FindChild("Label"));
}

TEST_F(InstantiateTest, NestedTemplateCopiesTakeTheirFilesValuesAndOverrides) {
  Object* panel = Instantiate(rt(), "Props/Panel");
  ASSERT_NE(panel, nullptr);
  Object* ok = panel->FindChild("Ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetTransform().LocalPosition(), Vec3(0, 5, 0));  // the copy's value wins
  EXPECT_EQ(ok->Tag(), "Btn");                                     // the template's stays
  EXPECT_FLOAT_EQ(ok->GetComponent<Mover>()->speed, 9);           // overridden
  EXPECT_EQ(ok->GetComponent<Mover>()->label, "ok");              // not overridden
  // The template's children first, then the copy's own.
  ASSERT_EQ(ok->ChildCount(), 3);
  EXPECT_EQ(ok->Child(2)->GetName(), "Badge");
  // The template's own Witness keeps index 0 and the one the panel file adds follows it, the same
  // order in which their hooks run below: button, then ok-extra.
  ASSERT_EQ(ok->GetComponents<Witness>().size(), 2u);
  EXPECT_EQ(ok->GetComponents<Witness>()[1]->tag, "ok-extra");
  // Pre-order over the whole copy; each file's references resolve in that file.
  EXPECT_EQ(calls.Joined(),
            "panel.create>Label button.create>Label ok-extra.create>Badge ok-label.create>Ok "
            "panel.enable button.enable ok-extra.enable ok-label.enable");
}

TEST_F(InstantiateTest, MissingOrNonTemplateResourcesGiveNone) {
  EXPECT_EQ(Instantiate(rt(), "UI/Nothing"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "no template resource at \"UI/Nothing\""));
  // A resource exists at this path, but as text, so it is not found as a template.
  EXPECT_EQ(Instantiate(rt(), "words"), nullptr);
  EXPECT_EQ(rt().Roots().size(), 0u);
}

// Builds: Orig (Mover, Witness) / Kid (Mover, disabled) / Deep (inactive)
struct LiveTree {
  Object* orig;
  Object* kid;
  Object* deep;
  // Not part of the tree under orig, so a reference to it must come through a clone unchanged.
  Object* outside;
};

// Orig's Mover points at an object and at a component inside the tree, Kid's Mover at an object
// outside it; Deep is inactive and Kid's Mover is disabled. A clone has to treat the two sorts of
// reference differently and carry both switched-off states.
LiveTree MakeLiveTree(Runtime& rt) {
  LiveTree t{};
  Runtime::ConstructionScope scope(rt);
  t.outside = rt.CreateObject("Outside");
  t.orig = rt.CreateObject("Orig");
  t.kid = rt.CreateObject("Kid", t.orig);
  t.deep = rt.CreateObject("Deep", t.kid);
  t.deep->SetActive(false);
  t.orig->SetLayer(3);
  t.orig->SetTag("Player");
  t.orig->GetTransform().SetLocalPosition(Vec3(1, 2, 3));
  t.orig->GetTransform().SetLocalEulerAngles(Vec3(0, 45, 0));
  auto* m = t.orig->AddComponent<Mover>();
  m->speed = 7;
  m->label = "orig";
  m->hits = 5;
  m->target = t.deep;      // inside: follows the copy
  m->buddy = t.kid->AddComponent<Mover>();
  t.kid->GetComponent<Mover>()->target = t.outside;  // outside: stays
  t.kid->GetComponent<Mover>()->SetEnabled(false);
  t.orig->AddComponent<Witness>()->tag = "orig";
  return t;
}

TEST_F(InstantiateTest, ACloneCarriesSettingsAndFollowsReferencesInsideIt) {
  LiveTree t = MakeLiveTree(rt());
  // Lets the original's Mover start, so that its started flag is true and the false one in the
  // copy proves something.
  Frames(1);
  // The copy's Witness carries the tag orig too, so its hooks could not be told from the
  // original's if those stayed in the log.
  calls.Clear();
  Object* copy = CloneObject(*t.orig);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetName(), "Orig(Clone)");
  EXPECT_EQ(copy->Layer(), 3);
  EXPECT_EQ(copy->Tag(), "Player");
  EXPECT_EQ(copy->GetTransform().Position(), Vec3(1, 2, 3));
  auto* m = copy->GetComponent<Mover>();
  ASSERT_NE(m, nullptr);
  EXPECT_FLOAT_EQ(m->speed, 7);
  EXPECT_EQ(m->label, "orig");
  EXPECT_EQ(m->hits, 0);         // working state starts fresh
  EXPECT_FALSE(m->started);      // and starts again
  Object* kid = copy->FindChild("Kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(m->target.Get(), kid->FindChild("Deep"));
  EXPECT_FALSE(kid->FindChild("Deep")->ActiveSelf());
  EXPECT_EQ(m->buddy.Get(), kid->GetComponent<Mover>());
  EXPECT_FALSE(kid->GetComponent<Mover>()->Enabled());
  EXPECT_EQ(kid->GetComponent<Mover>()->target.Get(), t.outside);
  // The original is untouched.
  EXPECT_EQ(t.orig->GetName(), "Orig");
  EXPECT_EQ(t.orig->GetComponent<Mover>()->target.Get(), t.deep);
  EXPECT_EQ(calls.Joined(), "orig.create orig.enable");
  Frames(1);
  EXPECT_TRUE(m->started);
}

TEST_F(InstantiateTest, ACloneUnderAParentKeepsLocalValuesEvenInsideItsOriginal) {
  LiveTree t = MakeLiveTree(rt());
  Object* copy = CloneObject(*t.orig, t.kid);  // a copy of the tree inside itself
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Parent(), t.kid);
  EXPECT_EQ(copy->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  int objects = 0;
  // The count includes the copy itself. The new parent lies inside the tree being copied, so a
  // walk that picked up children added meanwhile would find the copy there and exceed 3.
  copy->VisitSubtree([&](Object*) { ++objects; });
  EXPECT_EQ(objects, 3);  // Orig, Kid, Deep: the copy does not copy itself
}

}  // namespace
}  // namespace eng
