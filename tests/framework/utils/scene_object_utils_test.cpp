// Scene object utilities: lookups by name, attaching copies, random integers, layer masks.

#include <gtest/gtest.h>

#include "engine/math/rotation.h"
#include "framework/behaviours/small_behaviours.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/basics_fixture.h"

namespace {

using basics_test::BasicsTest;

// Checks the object helpers of YxUtils by building small hierarchies in the fixture's runtime and
// comparing what a helper returns with the pointers kept from building. The lookup cases depend on
// the order in which siblings are created, because that order decides between objects of the same
// name. The attaching cases give parent and child different layers and placements beforehand, so a
// value taken over, reset or kept can be told apart afterwards. The other cases cover random
// integers, layer masks and a click check that is driven by moving the clock.
class SceneObjectUtilsTest : public BasicsTest {
 protected:
  eng::Object* Make(const std::string& name, eng::Object* parent = nullptr) { return rt().CreateObject(name, parent); }
};

// Creation order matters here. The nested X is reached first by a plain depth-first walk, so
// expecting the direct one shows that all direct children are compared before the search descends.
TEST_F(SceneObjectUtilsTest, ADirectChildWinsOverADeeperNamesakeThatComesFirst) {
  eng::Object* root = Make("root");
  eng::Object* first = Make("first", root);
  eng::Object* deep = Make("X", first);
  eng::Object* direct = Make("X", root);
  EXPECT_EQ(YxUtils::FindGameObjectByNameInAllChildren(root, "X"), direct);
  EXPECT_EQ(YxUtils::FindGameObjectByNameInAllChildren(first, "X"), deep);
  EXPECT_EQ(YxUtils::FindGameObjectByNameInAllChildren(nullptr, "X"), nullptr);
}

// No direct child is called X, so the search has to descend. The X below b lies two levels under
// the root and the one below a lies four; a breadth-first search would return the shallower one,
// so a's whole subtree must be searched before b is entered.
TEST_F(SceneObjectUtilsTest, ANamesakeUnderTheFirstChildWinsAtAnyDepthOverOneUnderTheSecond) {
  eng::Object* root = Make("root");
  eng::Object* a = Make("a", root);
  eng::Object* b = Make("b", root);
  Make("X", b);
  eng::Object* deep_under_a = Make("X", Make("a2", Make("a1", a)));
  EXPECT_EQ(YxUtils::FindGameObjectByNameInAllChildren(root, "X"), deep_under_a);
}

TEST_F(SceneObjectUtilsTest, LookupsSeeInactiveObjectsAndTheDirectFormOnlyTheFirstLevel) {
  eng::Object* root = Make("root");
  eng::Object* hidden = Make("hidden", root);
  // The leaf added below is itself active but sits under an inactive parent, so both kinds of
  // inactivity are covered by the lookups.
  hidden->SetActive(false);
  eng::Object* leaf = Make("leaf", hidden);
  leaf->AddComponent<BehaviourBase>();

  EXPECT_EQ(YxUtils::FindGameObjectByName(root, "hidden"), hidden);
  EXPECT_EQ(YxUtils::FindGameObjectByName(root, "leaf"), nullptr) << "not below the first level";
  EXPECT_EQ(YxUtils::FindGameObjectByName(root, "Hidden"), nullptr) << "names compare exactly";
  EXPECT_EQ(YxUtils::FindGameObjectByName(nullptr, "hidden"), nullptr);
  EXPECT_EQ(YxUtils::FindGameObjectByNameInAllChildren(root, "leaf"), leaf);
  // The expected pointer is not null, since the component was added above. FindComponent therefore
  // searches below the first level, unlike FindGameObjectByName.
  EXPECT_EQ(YxUtils::FindComponent<BehaviourBase>(root, "leaf"), leaf->GetComponent<BehaviourBase>());
  EXPECT_EQ(YxUtils::FindComponent<BehaviourBase>(root, "hidden"), nullptr) << "found, but without the component";
  EXPECT_EQ(YxUtils::FindComponent<BehaviourBase>(root, "nobody"), nullptr);
}

TEST_F(SceneObjectUtilsTest, AddChildResetsTheLocalPlacementAndTakesTheParentsLayerForTheChildAlone) {
  eng::Object* parent = Make("parent");
  parent->SetLayer(5);
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  eng::Object* child = Make("child");
  eng::Object* grandchild = Make("grandchild", child);
  child->SetLayer(3);
  grandchild->SetLayer(3);
  // Position, rotation and scale all start away from their neutral values, so each part of the
  // reset shows up on its own.
  child->GetTransform().SetLocalPosition({1, 2, 3});
  child->GetTransform().SetLocalEulerAngles({0, 90, 0});
  child->GetTransform().SetLocalScale({2, 2, 2});

  EXPECT_EQ(YxUtils::AddChild(parent, child), child);
  EXPECT_EQ(child->Parent(), parent);
  EXPECT_EQ(child->GetTransform().LocalPosition(), eng::Vec3(0));
  EXPECT_EQ(child->GetTransform().LocalRotation(), eng::Quat(1, 0, 0, 0));
  EXPECT_EQ(child->GetTransform().LocalScale(), eng::Vec3(1));
  EXPECT_EQ(child->Layer(), 5);
  EXPECT_EQ(grandchild->Layer(), 3) << "descendants keep their layers";

  // The child already belongs to this parent, so the reset must run even when the parent does not
  // change. Passing false leaves out only the layer.
  child->SetLayer(3);
  child->GetTransform().SetLocalPosition({4, 4, 4});
  YxUtils::AddChild(parent, child, false);
  EXPECT_EQ(child->Layer(), 3);
  EXPECT_EQ(child->GetTransform().LocalPosition(), eng::Vec3(0));
}

TEST_F(SceneObjectUtilsTest, AddChildToNoParentMovesToTheRootWithTheResetAndKeepsTheLayer) {
  eng::Object* parent = Make("parent");
  parent->GetTransform().SetLocalPosition({10, 0, 0});
  eng::Object* child = Make("child", parent);
  child->SetLayer(3);
  child->GetTransform().SetLocalPosition({1, 2, 3});
  EXPECT_EQ(YxUtils::AddChild(nullptr, child), child);
  EXPECT_EQ(child->Parent(), nullptr);
  // The child started at world (11, 2, 3), from 10 on the parent plus its own offset. Detaching
  // with the world place kept would leave that value instead of zero.
  EXPECT_EQ(child->GetTransform().Position(), eng::Vec3(0));
  EXPECT_EQ(child->Layer(), 3);

  EXPECT_EQ(YxUtils::AddChild(parent, nullptr), parent) << "a none child hands back the parent";
  EXPECT_EQ(parent->ChildCount(), 0);
}

TEST_F(SceneObjectUtilsTest, InstantiatePrefabCopiesTheTemplateAndAttachesTheCopy) {
  // The template has its own position and layer, so the attached copy shows what attaching
  // overrides: layer 2 becomes 7 and (5, 5, 5) becomes zero.
  Content({{"Props/Box.template.json", R"({"name": "Box", "position": [5, 5, 5], "layer": 2})"}});
  eng::Object* parent = Make("parent");
  parent->SetLayer(7);

  eng::Object* loose = YxUtils::InstantiatePrefab("Props/Box");
  ASSERT_NE(loose, nullptr);
  EXPECT_EQ(loose->GetName(), "Box(Clone)");
  EXPECT_EQ(loose->Parent(), nullptr);

  eng::Object* attached = YxUtils::InstantiatePrefab("Props/Box", parent);
  ASSERT_NE(attached, nullptr);
  EXPECT_EQ(attached->Parent(), parent);
  EXPECT_EQ(attached->Layer(), 7);
  EXPECT_EQ(attached->GetTransform().LocalPosition(), eng::Vec3(0));

  // AddChild hands back the parent when its child is null, so a missing template must not simply
  // be passed on to it.
  EXPECT_EQ(YxUtils::InstantiatePrefab("Props/Nothing", parent), nullptr) << "no copy, and not the parent either";
}

TEST_F(SceneObjectUtilsTest, RandomIntStaysBelowItsCountAndOneOrZeroGiveZero) {
  // One draw could fall in range by luck, hence the repetition. For a count of 3 the allowed
  // results are 0, 1 and 2.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(YxUtils::RandomInt(1), 0);
    EXPECT_EQ(YxUtils::RandomInt(0), 0);
    const int r = YxUtils::RandomInt(3);
    EXPECT_TRUE(r >= 0 && r < 3) << r;
  }
}

TEST_F(SceneObjectUtilsTest, CalcLayerOrsTheLayerBitsAndGivesBit31ForAnUnknownName) {
  // Only layer 8 needs a name here; the cases expect Default at 0 and UI at 5. UI with Props then
  // gives 32 + 256 = 288.
  rt().Layers().SetName(8, "Props");
  struct Case {
    std::vector<std::string> names;
    // Unsigned, because bit 31 is the sign bit of a 32-bit int and the comparison should be about
    // bits.
    unsigned mask;
  };
  const std::vector<Case> cases = {
      {{"Default"}, 1u},
      {{"UI", "Props"}, (1u << 5) | (1u << 8)},
      {{"no such layer"}, 1u << 31},
      {{"Default", "no such layer"}, (1u << 31) | 1u},
      {{}, 0u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(static_cast<unsigned>(YxUtils::CalcLayer(c.names)), c.mask) << testing::PrintToString(c.names);
}

TEST_F(SceneObjectUtilsTest, CanClickFollowsRealTimeNotTheTimeScale) {
  // With the scale at zero, only real time moves in Advance, and 0.6 is past the interval of 0.5.
  clock().SetTimeScale(0);
  EXPECT_TRUE(YxUtils::CanClick("scaled", 0.5f));
  Advance(0.6f);
  EXPECT_TRUE(YxUtils::CanClick("scaled", 0.5f)) << "the game clock stood still, the real one did not";
}

}  // namespace
