// The generated tray content: the icon atlas holds every sprite the catalogue names, and the
// make-up tray template builds a page of items for each of its tabs from the catalogue.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "catalogue/scroll_item_template.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/trays/tray_fixture.h"
#include "widgets/trays/scroll_check_box.h"
#include "widgets/trays/scroll_container.h"
#include "widgets/trays/tray_records.h"

namespace {

// Checks the real catalogue against the real atlas and tray template instead of records made up by
// the test. One test looks up the catalogued sprite names in the atlas; the other instantiates the
// template and compares its pages with the records of each type.
class TrayContentTest : public tray_test::TrayTest {};

TEST_F(TrayContentTest, AtlasHoldsEveryCataloguedSprite) {
  eng::Atlas* atlas = rt().Service<eng::AtlasLibrary>().Load("UI/Atlas/TrayIcons");
  ASSERT_NE(atlas, nullptr);
  std::set<std::string> missing;
  const auto need = [&](const std::string& name) {
    if (!name.empty() && !atlas->GetSprite(name)) missing.insert(name);
  };
  for (const ScrollItemTemplate& r : ScrollItemTemplate::Dic()) {
    need(r.Icon);
    need(r.IconDrag);
    // Only the part before a '|' is a sprite name: "a|b" gives "a", and without a '|' find returns
    // npos, so the whole string is kept.
    need(r.CollisionIcon.substr(0, r.CollisionIcon.find('|')));
  }
  // The message is evaluated only on failure, when the set has a first element to read.
  EXPECT_TRUE(missing.empty()) << "first missing: " << *missing.begin();
  // Distinct pictures: no two sprites share a cell.
  std::set<std::pair<int, int>> cells;
  for (const eng::AtlasSprite& s : atlas->Sprites()) EXPECT_TRUE(cells.insert({s.x, s.y}).second) << s.name;
}

TEST_F(TrayContentTest, MakeUpTrayBuildsAPagePerTab) {
  eng::Object* tray_object = eng::Instantiate(rt(), "UI/Prefabs/Tray/MakeUpScrollContainer", &Root());
  ASSERT_NE(tray_object, nullptr);
  auto* tray = tray_object->GetComponent<ScrollContainer>();
  ASSERT_NE(tray, nullptr);
  Frames(1);
  ASSERT_EQ(tray->TypeKeys().size(), 9u);
  for (const std::string& key : tray->TypeKeys()) {
    SCOPED_TRACE(key);
    EXPECT_EQ(tray->Items(key).size(), tray_records::OfType(nullptr, key).size());
    // Equal sizes alone would also hold for a type with no records, where both are 0.
    EXPECT_FALSE(tray->Items(key).empty());
  }
  tray->MoveComplete();
  Frames(2);
  EXPECT_EQ(tray->CurItemType(), "Eyeshadow");
  ScrollItem* third = tray->Items("Eyeshadow")[2];
  EXPECT_EQ(third->Icon()->SpriteName(), "Icon_eyeshadow_03");
  // A sprite name can be set without the atlas having it, so the lookup is checked too.
  EXPECT_NE(third->Icon()->GetAtlasSprite(), nullptr);
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 0u);
}

}  // namespace
