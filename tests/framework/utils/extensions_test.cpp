// The extension operations: hierarchy paths, number lists, rectangles, collections and the
// lazy distinct-by-key sequence.

#include <gtest/gtest.h>

#include <list>
#include <map>

#include "framework/behaviours/small_behaviours.h"
#include "framework/utils/extensions.h"
#include "tests/framework/basics_fixture.h"

namespace {

namespace Extensions = ContainerCoreMain::Extensions;

// Gives the tests a run in which to build object trees, and the log that the number lists write
// to.
class ExtensionsTest : public basics_test::BasicsTest {};

// The object form has no leading slash and is the one FindByHierarchyPath accepts. The transform
// form starts with a slash and is not found by it.
TEST_F(ExtensionsTest, HierarchyPathsInObjectAndTransformFormAndTheWayBack) {
  eng::Object* a = rt().CreateObject("A");
  eng::Object* b = rt().CreateObject("B", a);
  eng::Object* c = rt().CreateObject("C", b);
  EXPECT_EQ(Extensions::GetHierarchyPath(b), "A/B");
  EXPECT_EQ(Extensions::GetHierarchyPath(b->GetTransform()), "/A/B");
  EXPECT_EQ(Extensions::GetHierarchyPath(a), "A");
  EXPECT_EQ(Extensions::GetHierarchyPath(a->GetTransform()), "/A");

  EXPECT_EQ(Extensions::FindByHierarchyPath(Extensions::GetHierarchyPath(c)), &c->GetTransform());
  EXPECT_EQ(Extensions::FindByHierarchyPath("A"), &a->GetTransform());
  b->SetActive(false);
  EXPECT_EQ(Extensions::FindByHierarchyPath("A/B/C"), &c->GetTransform()) << "inactive objects are walked too";
  // In turn: no name, a leading slash, an unknown root, an unknown child, a path that goes on
  // below a leaf, and a child's name where a root is expected.
  for (const char* miss : {"", "/A/B", "Z", "A/Z", "A/B/C/D", "B"})
    EXPECT_EQ(Extensions::FindByHierarchyPath(miss), nullptr) << miss;
}

TEST_F(ExtensionsTest, FindByHierarchyPathSkipsRootsThatSurviveSceneLoads) {
  eng::Object* kept = rt().CreateObject("Library");
  rt().MarkPersistent(kept);
  EXPECT_EQ(Extensions::FindByHierarchyPath("Library"), nullptr);
}

TEST_F(ExtensionsTest, NumberListsSplitAtEveryDelimiterAndRefuseAPartThatIsNoNumber) {
  // A blank before a number and an exponent are both accepted: " 3e1" reads 30.
  EXPECT_EQ(Extensions::ToFloatArray("1.5,-2, 3e1", ','), (std::vector<float>{1.5f, -2.0f, 30.0f}));
  EXPECT_EQ(Extensions::ToFloatArray("4|5", "|x"), (std::vector<float>{4.0f, 5.0f})) << "a text gives its first character";
  EXPECT_EQ(Extensions::ToIntArray("7;+8", ';'), (std::vector<int>{7, 8}));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "===>7    with ;"));
  // The log shows the part as written, sign included, and not the parsed number.
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "===>+8    with ;"));
  // An empty part throws; it is neither skipped nor read as 0.
  EXPECT_THROW(Extensions::ToFloatArray("1,,2", ','), std::invalid_argument);
  EXPECT_THROW(Extensions::ToFloatArray("1,x", ','), std::invalid_argument);
  // A part must be a whole number to its last character, so "1.5" is refused instead of being cut
  // to 1. A well-formed number too large for int throws the other exception type, as below.
  EXPECT_THROW(Extensions::ToIntArray("1.5", ','), std::invalid_argument);
  EXPECT_THROW(Extensions::ToIntArray("99999999999", ','), std::out_of_range);
}

TEST_F(ExtensionsTest, IntersectionKeepsANegativeSizeForDisjointRectangles) {
  EXPECT_EQ(Extensions::IntersectionWith({0, 0, 10, 10}, {5, 5, 10, 10}), eng::Rect(5, 5, 5, 5));
  // The size is the smaller end minus the larger start: 1 - 5 = -4 on each axis. A negative size
  // therefore tells the caller that the rectangles do not meet.
  EXPECT_EQ(Extensions::IntersectionWith({0, 0, 1, 1}, {5, 5, 1, 1}), eng::Rect(5, 5, -4, -4));
}

TEST_F(ExtensionsTest, EmptinessAndRandomPicksOfCollections) {
  const std::vector<int>* none = nullptr;
  const std::vector<int> empty;
  const std::list<std::string> one{"only"};
  // A null pointer counts as an empty collection and is not dereferenced.
  EXPECT_TRUE(Extensions::IsEmpty(none));
  EXPECT_TRUE(Extensions::IsEmpty(empty));
  EXPECT_TRUE(Extensions::IsEmpty(&empty));
  EXPECT_FALSE(Extensions::IsNotEmpty(none));
  EXPECT_FALSE(Extensions::IsNotEmpty(empty));
  EXPECT_TRUE(Extensions::IsNotEmpty(one));

  // An empty collection gives the element type's default value, which a caller cannot tell from a
  // stored 0.
  EXPECT_EQ(Extensions::GetRandom(empty), 0);
  EXPECT_EQ(Extensions::GetRandom(one), "only");
  const std::vector<int> three{10, 20, 30};
  for (int i = 0; i < 30; ++i) {
    const int picked = Extensions::GetRandom(three);
    EXPECT_TRUE(picked == 10 || picked == 20 || picked == 30) << picked;
  }
}

TEST_F(ExtensionsTest, GetOrAddComponentAddsOnlyWhenMissing) {
  eng::Object* o = rt().CreateObject("o");
  auto* script = o->AddComponent<BehaviourBase>();
  // Takes any component and works on the object that owns it, so the new component lands beside
  // the script.
  auto* added = Extensions::GetOrAddComponent<YxAutoInactive>(script);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(Extensions::GetOrAddComponent<YxAutoInactive>(script), added);
  EXPECT_EQ(o->GetComponents<YxAutoInactive>().size(), 1u);
}

TEST(DistinctByTest, YieldsTheFirstOfEachKeyAndEveryPassStartsOver) {
  // The number is the key: "a'" shares key 1 with "a" and is dropped.
  const std::vector<std::pair<std::string, int>> source{{"a", 1}, {"b", 2}, {"a'", 1}, {"c", 3}};
  int selector_calls = 0;
  auto distinct = Extensions::DistinctBy(source, [&](const std::pair<std::string, int>& p) {
    ++selector_calls;
    return p.second;
  });
  EXPECT_EQ(selector_calls, 0) << "nothing runs before the sequence is iterated";
  // The seen keys belong to a pass, not to the sequence; if they were kept, the second pass would
  // yield nothing.
  for (int pass = 0; pass < 2; ++pass) {
    std::string names;
    for (const auto& p : distinct) names += p.first + " ";
    EXPECT_EQ(names, "a b c ") << "pass " << pass;
  }
  // A temporary source is kept by the sequence.
  std::string letters;
  // Keys are lower-cased but the source characters are yielded: A and B repeat the keys of a and
  // b, which leaves "abc".
  for (char ch : Extensions::DistinctBy(std::string("abAcB"), [](char x) { return std::tolower(x); })) letters += ch;
  EXPECT_EQ(letters, "abc");
}

}  // namespace
