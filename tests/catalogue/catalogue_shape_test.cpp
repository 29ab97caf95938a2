/*
 * Checks the tables behind the catalogue's record classes: when they are built, how records are
 * found, and what happens when a build goes wrong. A record class supplies FillTable, and the
 * first Tem, Lis or Dic on it runs that to fill the one table the class shares. Tem gives the
 * record with exactly the key its parts make, Lis those whose key begins with the parts, and Dic
 * the table itself. The records count their builds in a static, so a test that checks the count
 * needs a class no other test touches.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue/catalogue.h"
#include "tests/catalogue/catalogue_test_util.h"

namespace {

using catalogue_test::Keys;

// Each test uses its own record class, so that every one starts from a table never built.
#define TEST_RECORD(Name)                                 \
  struct Name : Catalogue<Name> {                         \
    std::string key;                                      \
    std::string value;                                    \
    static constexpr std::string_view kTableName = #Name; \
    static inline int builds = 0;                         \
    static void FillTable(CatalogueTable<Name>& table);   \
  }

// The keys are picked to catch loose matching: 10010 begins with the characters of 1001 but is
// another component, and 1001:Hair:Long lies one level below 1001:Hair.
TEST_RECORD(ComponentTemplate);
void ComponentTemplate::FillTable(CatalogueTable<ComponentTemplate>& table) {
  ++builds;
  for (const char* key :
       {"1001", "1001:Hair", "10010:Hair", "1001:Hair:Long", "7:3", "1002:Hair"}) {
    // The empty braces stand for the Catalogue base, which an aggregate initialises ahead of its
    // own members.
    table.Add({{}, key, std::string("value of ") + key});
  }
}

TEST_RECORD(LazyTemplate);
void LazyTemplate::FillTable(CatalogueTable<LazyTemplate>& table) {
  ++builds;
  table.Add({{}, "b", "1"});
  table.Add({{}, "a", "2"});
}

TEST(CatalogueShape, TheTableIsBuiltOnceOnFirstUse) {
  EXPECT_EQ(LazyTemplate::builds, 0);
  ASSERT_NE(LazyTemplate::Tem("a"), nullptr);
  EXPECT_EQ(LazyTemplate::builds, 1);
  // Neither the other ways in nor a key that is not found may start a second build.
  LazyTemplate::Lis("a");
  LazyTemplate::Dic();
  LazyTemplate::Tem("missing");
  EXPECT_EQ(LazyTemplate::builds, 1);
  EXPECT_EQ(LazyTemplate::Dic().size(), 2u);
}

TEST(CatalogueShape, DicIsTheLiveTableInInsertionOrder) {
  std::vector<std::string> order;
  for (const ComponentTemplate& record : ComponentTemplate::Dic()) order.push_back(record.key);
  EXPECT_EQ(order, (std::vector<std::string>{"1001", "1001:Hair", "10010:Hair", "1001:Hair:Long",
                                             "7:3", "1002:Hair"}));
  // The same address twice shows that Dic hands out the table by reference and not a copy.
  EXPECT_EQ(&ComponentTemplate::Dic(), &ComponentTemplate::Dic());
  EXPECT_EQ(ComponentTemplate::Tem("1001"), ComponentTemplate::Dic().Find("1001"));
}

TEST(CatalogueShape, TemJoinsItsPartsWithColons) {
  const ComponentTemplate* hair = ComponentTemplate::Tem("1001:Hair");
  ASSERT_NE(hair, nullptr);
  EXPECT_EQ(hair->value, "value of 1001:Hair");
  // Comparing pointers proves that strings, views and numbers all lead to the same record, not
  // merely to an equal one.
  EXPECT_EQ(ComponentTemplate::Tem("1001", "Hair"), hair);
  EXPECT_EQ(ComponentTemplate::Tem(std::string("1001"), std::string_view("Hair")), hair);
  EXPECT_EQ(ComponentTemplate::Tem(1001, "Hair"), hair);
  EXPECT_EQ(ComponentTemplate::Tem(1001)->key, "1001");
  EXPECT_EQ(ComponentTemplate::Tem(7, 3L)->key, "7:3");
  EXPECT_EQ(ComponentTemplate::Tem("1001", "Hair", "Long")->key, "1001:Hair:Long");

  // Keys match exactly: case counts, a trailing part alone is not enough, and a stray colon is not
  // trimmed.
  for (const char* missing : {"1001:hair", "Hair", "1001:", ":1001", "", "1003"}) {
    EXPECT_EQ(ComponentTemplate::Tem(missing), nullptr) << missing;
  }
  // The join always puts in its own colon, so this asks for "1001::Hair".
  EXPECT_EQ(ComponentTemplate::Tem("1001:", "Hair"), nullptr);
}

// A null pointer as a part is an error, unlike an empty string, which simply finds nothing. It is
// held in a typed variable so that it is passed as a C string.
TEST(CatalogueShape, AnAbsentKeyPartRaises) {
  const char* absent = nullptr;
  EXPECT_THROW(ComponentTemplate::Tem(absent), CatalogueError);
  EXPECT_THROW(ComponentTemplate::Tem("1001", absent), CatalogueError);
  EXPECT_THROW(ComponentTemplate::Lis(absent), CatalogueError);
}

// A record is listed when its key equals the joined parts or goes on with a colon right after
// them. So "1001" takes 1001:Hair but not 10010:Hair, and "100" takes none. No parts at all lists
// the whole table, whereas one empty part lists nothing.
TEST(CatalogueShape, LisMatchesWholeLeadingKeyComponents) {
  using Lister = std::function<std::vector<const ComponentTemplate*>()>;
  // Each call sits in a lambda because the parts differ in number and type from case to case.
  const struct {
    const char* what;
    Lister list;
    std::vector<std::string> keys;
  } cases[] = {
      {"no parts",
       [] { return ComponentTemplate::Lis(); },
       {"1001", "1001:Hair", "10010:Hair", "1001:Hair:Long", "7:3", "1002:Hair"}},
      {"a role",
       [] { return ComponentTemplate::Lis("1001"); },
       {"1001", "1001:Hair", "1001:Hair:Long"}},
      {"a number",
       [] { return ComponentTemplate::Lis(1001); },
       {"1001", "1001:Hair", "1001:Hair:Long"}},
      {"two parts",
       [] { return ComponentTemplate::Lis("1001", "Hair"); },
       {"1001:Hair", "1001:Hair:Long"}},
      {"joined",
       [] { return ComponentTemplate::Lis("1001:Hair"); },
       {"1001:Hair", "1001:Hair:Long"}},
      {"whole key",
       [] { return ComponentTemplate::Lis("1001", "Hair", "Long"); },
       {"1001:Hair:Long"}},
      {"five digits", [] { return ComponentTemplate::Lis("10010"); }, {"10010:Hair"}},
      {"start of a component", [] { return ComponentTemplate::Lis("100"); }, {}},
      {"start of a second component", [] { return ComponentTemplate::Lis("1001", "Ha"); }, {}},
      {"an empty part", [] { return ComponentTemplate::Lis(""); }, {}},
      {"not in the table", [] { return ComponentTemplate::Lis("Hair"); }, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Keys(c.list()), c.keys) << c.what;
}

TEST(CatalogueShape, LisHandsOutANewListEveryCall) {
  std::vector<const ComponentTemplate*> first = ComponentTemplate::Lis("1001");
  // Clearing the caller's list must touch neither the next list nor the table.
  first.clear();
  EXPECT_EQ(ComponentTemplate::Lis("1001").size(), 3u);
  EXPECT_EQ(ComponentTemplate::Dic().size(), 6u);
}

TEST_RECORD(FlakyTemplate);
void FlakyTemplate::FillTable(CatalogueTable<FlakyTemplate>& table) {
  ++builds;
  table.Add({{}, "a", "1"});
  table.Add({{}, "b", "2"});
  // Only the first build fails, and it does so with two records already added.
  if (builds == 1) throw std::runtime_error("out of memory, say");
  table.Add({{}, "c", "3"});
}

TEST(CatalogueShape, ABuildThatFailsPartWayIsTriedAgainNotLeftPartial) {
  EXPECT_THROW(FlakyTemplate::Tem("a"), std::runtime_error);
  // The second build has to start from an empty table: had "a" and "b" stayed behind, adding "a"
  // again would raise as a duplicate.
  const CatalogueTable<FlakyTemplate>& table = FlakyTemplate::Dic();
  EXPECT_EQ(FlakyTemplate::builds, 2);
  ASSERT_EQ(table.size(), 3u);
  EXPECT_EQ(FlakyTemplate::Tem("c")->value, "3");
  EXPECT_EQ(Keys(FlakyTemplate::Lis()), (std::vector<std::string>{"a", "b", "c"}));
  FlakyTemplate::Dic();
  EXPECT_EQ(FlakyTemplate::builds, 2);
}

TEST_RECORD(DuplicateTemplate);
void DuplicateTemplate::FillTable(CatalogueTable<DuplicateTemplate>& table) {
  ++builds;
  table.Add({{}, "Brow_01", "first"});
  table.Add({{}, "Brow_01", "second"});
}

TEST(CatalogueShape, ADuplicateKeyRaisesOnEveryUseAndNamesTableAndKey) {
  // A failed build does not count as done, so the second use fills the table again and meets the
  // same duplicate, which makes two builds.
  for (int attempt = 1; attempt <= 2; ++attempt) {
    try {
      DuplicateTemplate::Tem("Brow_01");
      ADD_FAILURE() << "a duplicate key must raise";
    } catch (const CatalogueError& error) {
      // The table's name in the message is the class name, which the macro turned into a string.
      EXPECT_STREQ(error.what(), "DuplicateTemplate: duplicate catalogue key \"Brow_01\"");
    }
  }
  EXPECT_EQ(DuplicateTemplate::builds, 2);
}

TEST_RECORD(ReentrantTemplate);
void ReentrantTemplate::FillTable(CatalogueTable<ReentrantTemplate>& table) {
  ++builds;
  table.Add({{}, "a", "1"});
  // The record asked for has already been added, yet the call must raise, since the table is not
  // finished.
  ReentrantTemplate::Tem("a");
}

TEST(CatalogueShape, UsingATableWhileItIsBuiltRaises) {
  try {
    ReentrantTemplate::Dic();
    ADD_FAILURE() << "a re-entrant build must raise";
  } catch (const CatalogueError& error) {
    EXPECT_STREQ(error.what(), "ReentrantTemplate: table used while it is being built");
  }
  // One build means the inner call was refused before it reached FillTable; otherwise the two
  // would call each other without end.
  EXPECT_EQ(ReentrantTemplate::builds, 1);
}

// Uses a table directly, without a record class's shared one, so its size starts at zero.
TEST(CatalogueTable, RejectsADuplicateWithoutChangingAndKeepsReferencesStable) {
  CatalogueTable<ComponentTemplate> table("ComponentTemplate");
  const ComponentTemplate& first = table.Add({{}, "k0", "kept"});
  EXPECT_THROW(table.Add({{}, "k0", "other"}), CatalogueError);
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table.Find("k0")->value, "kept");

  // Growing to 2000 records must not move the first one, because Tem and Lis hand out pointers
  // into the table that callers keep.
  for (int i = 1; i < 2000; ++i) table.Add({{}, "k" + std::to_string(i), std::to_string(i)});
  EXPECT_EQ(&first, table.Find("k0"));
  EXPECT_EQ(first.key, "k0");
  EXPECT_EQ(table.Find("k1999")->value, "1999");
  EXPECT_TRUE(table.Contains("k1000"));
  EXPECT_FALSE(table.Contains("k2000"));
  EXPECT_EQ(table.Find("K0"), nullptr);
}

}  // namespace
