// The two-level sliding tray: a category opens, closes and switches its sub-list; the
// sub-list remembers one choice per content; the click gate; and closing by the scene, which
// keeps the sub-list hiding until its slide ends.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/widget_fixture.h"
#include "widgets/drag_object.h"
#include "widgets/trays/custom_double_scroll.h"

namespace {

using eng::Vec3;
using S = ScrollState;

class CustomDoubleScrollTest : public widget_test::WidgetTest {
 protected:
  // "Container2" (the category list, prefix "photo0", items under "DoubleItems") with the
  // sub-list "Sub" (items under "SubItems"), both on one atlas.
  void Build() {
    atlas = eng::Atlas::Create(rt(), "Photo");
    for (const char* n : {"photo01", "photo02", "photo03", "moveprince01", "moveprince02", "together01", "together02",
                          "carpet01", "carpet02", "carpet03"})
      for (const std::string& name : {std::string(n), std::string(n) + "_a"}) {
        eng::AtlasSprite s;
        s.name = name;
        s.width = s.height = 40;
        atlas->AddSprite(s);
      }
    eng::Object* root = eng::AddChild(rt(), &Root(), "Container2");
    root->SetActive(false);
    root->AddComponent<eng::UiPanel>();
    sub_object = eng::AddChild(rt(), root, "Sub");
    sub_object->AddComponent<eng::UiPanel>();
    tray = root->AddComponent<CustomDoubleScroll>();
    sub = sub_object->AddComponent<CustomSubScroll>();
    Lists(tray, root, "DoubleItems", "photo0", "photo0");
    eng::Object* sub_template = Lists(sub, sub_object, "SubItems", "moveprince0", "moveprince0");
    tray->subNormal = eng::Ref<eng::Object>(sub_template);
    tray->subItems = eng::Ref<eng::Object>(sub_template->Parent());
    tray->prefixList = {"moveprince0", "together0", "carpet0"};
    root->SetActive(true);
    Frames(2);
  }
  // A list "name" (panel and scroll view) under `parent` with its item template.
  eng::Object* Lists(ScrollBase* list, eng::Object* parent, const char* name, const char* listPrefix,
                     const char* itemPrefix) {
    eng::Object* grid = eng::AddChild(rt(), parent, name);
    grid->AddComponent<eng::UiPanel>();
    auto* view = grid->AddComponent<eng::UiScrollView>();
    eng::Object* item = eng::AddChild(rt(), grid, std::string(name) + "Template");
    auto* icon = eng::AddWidget<eng::UiSprite>(item, 2, "Icon");
    icon->GetObject().AddComponent<DragObject>()->NoTouchEffect = true;
    auto* normal = item->AddComponent<ScrollItemNormal>();
    normal->icon = eng::Ref<eng::UiSprite>(icon);
    normal->drag = eng::Ref<eng::UiDragScrollView>(icon->GetObject().AddComponent<eng::UiDragScrollView>());
    normal->scroll = eng::Ref<ScrollBase>(list);
    normal->rootWidget = eng::Ref<eng::Object>(parent);
    normal->prefix = itemPrefix;
    list->itemPrefab = eng::Ref<eng::Object>(item);
    list->atlas = eng::Ref<eng::Atlas>(atlas);
    list->scrollView = eng::Ref<eng::UiScrollView>(view);
    list->prefix = listPrefix;
    return item;
  }
  ScrollItemNormal* Category(int i) { return dynamic_cast<ScrollItemNormal*>(tray->GetItemByIndex(i)); }
  ScrollItemNormal* SubItem(int i) { return dynamic_cast<ScrollItemNormal*>(sub->GetItemByIndex(i)); }
  void ClickCategory(int i) {
    Advance(0.6f);  // past the click gate
    tray->ClickScroll(Category(i));
  }

  eng::Atlas* atlas = nullptr;
  CustomDoubleScroll* tray = nullptr;
  CustomSubScroll* sub = nullptr;
  eng::Object* sub_object = nullptr;
};

TEST_F(CustomDoubleScrollTest, ACategoryOpensClosesAndSwitchesItsSubList) {
  Build();
  EXPECT_FALSE(sub_object->ActiveSelf());
  EXPECT_FALSE(tray->canMove);
  ClickCategory(1);  // "together0"
  tray->ClickScroll(Category(0));  // within the gate: ignored
  Advance(0.6f);
  EXPECT_EQ(sub->state, S::Showed);
  EXPECT_EQ(Category(0)->icon->SpriteName(), "photo01");
  EXPECT_EQ(sub->prefix, "together0");
  EXPECT_EQ(sub->itemList.size(), 2u);
  EXPECT_NEAR(sub_object->GetTransform().LocalPosition().x, -300.0f, 1e-3f);
  EXPECT_EQ(Category(1)->icon->SpriteName(), "photo02_a");
  ClickCategory(1);  // the same again: closes
  EXPECT_EQ(sub->state, S::Hiding);
  EXPECT_EQ(Category(1)->icon->SpriteName(), "photo02");
  Advance(0.6f);
  EXPECT_EQ(sub->state, S::Hided);
  EXPECT_FALSE(sub_object->ActiveSelf());
  ClickCategory(1);  // and opens again
  Advance(0.6f);
  EXPECT_EQ(sub->state, S::Showed);

  // Another category: the sub-list slides out, is rebuilt and comes back with the remembered
  // choice of that content pressed.
  sub->choseContent[4] = 2;
  ClickCategory(2);
  EXPECT_EQ(Category(1)->icon->SpriteName(), "photo02");
  EXPECT_EQ(Category(2)->icon->SpriteName(), "photo03_a");
  Advance(0.55f);
  EXPECT_EQ(sub->prefix, "carpet0");
  EXPECT_EQ(sub->state, S::Showing);
  Advance(0.6f);
  EXPECT_EQ(sub->state, S::Showed);
  ASSERT_EQ(sub->itemList.size(), 3u);
  EXPECT_EQ(SubItem(2)->icon->SpriteName(), "carpet03_a");
  EXPECT_EQ(SubItem(0)->icon->SpriteName(), "carpet01");
  tray->LoadAtlas(3);
  EXPECT_EQ(Logged("Out Index"), 1u);
}

TEST_F(CustomDoubleScrollTest, SubListRemembersOneChoicePerContent) {
  Build();
  struct Step {
    int category;
    int item;
    int content;
    int expected;
  };
  const std::vector<Step> steps = {
      {2, 1, 4, 1},   // a carpet
      {2, 1, 4, -1},  // the same carpet again: deselected
      {0, 0, 1, 0},   // the prince's pose
      {1, 1, 3, 1},   // a couple pose clears the single poses
      {1, 1, 3, 1},   // the same couple pose again: kept
      {0, 0, 1, 0},   // a single pose clears the couple pose
  };
  int open = -1;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.category * 10 + s.item);
    if (open != s.category) {
      ClickCategory(s.category);
      Advance(1.2f);
      open = s.category;
    }
    Advance(0.1f);
    sub->ClickScroll(SubItem(s.item));
    EXPECT_EQ(sub->choseContent[s.content], s.expected);
  }
  EXPECT_EQ(sub->choseContent[3], -1);
  EXPECT_EQ(sub->choseContent[2], -1);
  EXPECT_EQ(CustomSubScroll::GainChoseContentKey("moveprincess03"), 2);
  EXPECT_EQ(CustomSubScroll::GainChoseContentKey("effect02"), 6);
  EXPECT_EQ(CustomSubScroll::GainChoseContentKey("photo01"), -1);
}

TEST_F(CustomDoubleScrollTest, SceneCloseKeepsTheSubListHidingUntilItsSlideEnds) {
  Build();
  tray->HideChoicedSubScroll();  // hidden already: nothing but the categories' forms
  EXPECT_EQ(sub->state, S::Default);
  ClickCategory(0);
  Advance(0.6f);
  ASSERT_EQ(sub->state, S::Showed);
  tray->HideChoicedSubScroll();
  EXPECT_EQ(Category(0)->icon->SpriteName(), "photo01");
  EXPECT_EQ(sub->state, S::Hiding);
  EXPECT_EQ(sub->scrollState, S::Hiding);
  // A category click during the slide waits: it would otherwise show the list and have the
  // ending slide hide it under a pressed category.
  tray->ClickScroll(Category(1));
  EXPECT_EQ(Category(1)->icon->SpriteName(), "photo02");
  Advance(0.3f);
  EXPECT_EQ(sub->state, S::Hiding);
  Advance(0.25f);
  EXPECT_EQ(sub->state, S::Hided);
  EXPECT_FALSE(sub_object->ActiveSelf());
  ClickCategory(1);
  Advance(1.2f);
  EXPECT_EQ(sub->state, S::Showed);
  EXPECT_TRUE(sub_object->ActiveSelf());
  EXPECT_EQ(Category(1)->icon->SpriteName(), "photo02_a");
}

}  // namespace
