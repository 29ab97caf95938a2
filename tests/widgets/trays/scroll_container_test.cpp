// Catalogue trays: pages per tab in catalogue order and layout direction, the state pass with
// its new-mark writes, opening at MoveComplete (new item or first tab), tab clicks, and the
// relays of the items' events (while the tray exists).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_camera.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "tests/widgets/trays/tray_fixture.h"
#include "widgets/trays/scroll_check_box.h"
#include "widgets/trays/scroll_container.h"

namespace {

using eng::Vec2;
using eng::Vec3;
using State = ScrollItem::State;

// The fixture builds a whole tray out of plain objects: tabs under "Types" point to pages under
// "Pages", and the pages are filled from the record table by the time Wake() returns. Tests keep
// to one order: add records, Build(), add handlers, Wake(), then MoveComplete() to open a
// category.
class ScrollContainerTest : public tray_test::TrayTest {
 protected:
  // A tray "Tray" with one tab per key under "Types" (moving as given) and its page under
  // "Pages"; the container is added with the fixture's table while the tray is inactive, so the
  // test can add handlers before it wakes with Wake().
  ScrollContainer* Build(const std::vector<std::string>& keys,
                         eng::ScrollMovement movement = eng::ScrollMovement::Vertical) {
    tray_object = eng::AddChild(rt(), &Root(), "Tray");
    tray_object->SetActive(false);
    eng::Object* types = eng::AddChild(rt(), tray_object, "Types");
    types->AddComponent<eng::UiPanel>();
    types->AddComponent<eng::UiScrollView>()->movement = movement;
    eng::Object* tray_pages = eng::AddChild(rt(), tray_object, "Pages");
    tray_pages->AddComponent<eng::UiPanel>()->SetDepth(6);
    for (std::size_t i = 0; i < keys.size(); ++i) {
      eng::Object* tab_object = eng::AddChild(rt(), types, "Tab_" + keys[i]);
      // Tabs stand 60 units apart from the top down in key order: y = 200, 140 and 80 for three
      // keys.
      tab_object->GetTransform().SetLocalPosition(Vec3(300, 200 - 60.0f * static_cast<float>(i), 0));
      auto* tab = tab_object->AddComponent<ScrollCheckBox>();
      tab->ScrollItemKey = keys[i];
      tab->SelectedButton = eng::Ref<eng::UiButton>(Button(tab_object, "On"));
      tab->UnSelectedButton = eng::Ref<eng::UiButton>(Button(tab_object, "Off"));
      eng::Object* tab_page = eng::AddChild(rt(), tray_pages, "Page_" + keys[i]);
      tab_page->AddComponent<eng::UiPanel>()->SetDepth(3);
      tab_page->AddComponent<eng::UiScrollView>()->movement = movement;
      tab->TargetPage = eng::Ref<eng::Object>(tab_page);
    }
    // A child without a ScrollCheckBox. The container has to pass over it, and TypeKeys() is later
    // expected to hold the tab keys alone.
    eng::AddChild(rt(), types, "NotATab");
    tray = tray_object->AddComponent<ScrollContainer>();
    tray->ScrollItemPrefabPath = tray_test::kItemTemplate;
    tray->ItemOffset = Vec3(0, 100, 0);
    tray->ItemSpace = 50;
    tray->ItemDragValue = Vec2(-30, 0);
    tray->Records = &table;
    tray->OnTypeChange.Add([this](const std::string& key) { opened.push_back(key); });
    return tray;
  }
  eng::UiButton* Button(eng::Object* parent, const char* name) {
    auto* sprite = eng::AddWidget<eng::UiSprite>(parent, 3, name);
    sprite->SetDimensions(40, 28);
    eng::AddWidgetCollider(&sprite->GetObject());
    return sprite->GetObject().AddComponent<eng::UiButton>();
  }
  void Wake() {
    tray_object->SetActive(true);
    Frames(1);
  }
  std::vector<State> States(const std::string& key) {
    std::vector<State> out;
    for (ScrollItem* item : tray->Items(key)) out.push_back(item->CurState());
    return out;
  }
  // Both ends of the range count: AddRun("Brow", 3, 3) adds the single record Brow_03. The level
  // condition goes to each record of the run.
  void AddRun(const std::string& type, int first, int last, const std::string& level = {}) {
    for (int n = first; n <= last; ++n) {
      ScrollItemTemplate r = Record(type, n);
      r.LevelCondition = level;
      Add(r);
    }
  }

  eng::Object* tray_object = nullptr;
  ScrollContainer* tray = nullptr;
  std::vector<std::string> opened;
};

TEST_F(ScrollContainerTest, PagesListTheirCategoryInCatalogueOrder) {
  AddRun("Brow", 1, 2);
  AddRun("Lipstick", 1, 2);
  // Brow_03 stands behind the Lipstick records in the table, yet must be third on Brow's page: a
  // page gathers its category from the entire table. The tabs keep their own order, with Lipstick
  // first.
  AddRun("Brow", 3, 3);
  for (eng::ScrollMovement movement : {eng::ScrollMovement::Vertical, eng::ScrollMovement::Horizontal}) {
    SCOPED_TRACE(static_cast<int>(movement));
    Build({"Lipstick", "Brow", "Crown"}, movement);
    Wake();
    EXPECT_EQ(tray->TypeKeys(), (std::vector<std::string>{"Lipstick", "Brow", "Crown"}));
    std::vector<std::string> keys;
    std::vector<Vec3> places;
    for (ScrollItem* item : tray->Items("Brow")) {
      keys.push_back(item->key);
      places.push_back(item->GetTransform().LocalPosition());
      EXPECT_EQ(item->GetObject().Parent(), tray->CheckBox("Brow")->TargetPage.Get());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Brow_01", "Brow_02", "Brow_03"}));
    // A vertical page runs downwards and a horizontal one to the right. From the offset (0, 100)
    // with a space of 50, the second and third items stand at y = 50 and 0, or at x = 50 and 100.
    const Vec3 step = movement == eng::ScrollMovement::Horizontal ? Vec3(50, 0, 0) : Vec3(0, -50, 0);
    EXPECT_EQ(places, (std::vector<Vec3>{Vec3(0, 100, 0), Vec3(0, 100, 0) + step, Vec3(0, 100, 0) + step * 2.0f}));
    EXPECT_TRUE(tray->Items("Crown").empty());
    EXPECT_FALSE(tray->CheckBox("Crown")->TargetPage->ActiveSelf());
    EXPECT_EQ(tray->CheckBox("Brow")->TargetPage->GetComponent<eng::UiPanel>()->Alpha(), 0.0f);
    EXPECT_TRUE(tray->CurItemType().empty());
    rt().Destroy(tray_object);
    Frames(1);
  }
  EXPECT_EQ(Logged("ScrollContainer Tray: the category \"Crown\" has no items"), 2u);
}

TEST_F(ScrollContainerTest, StatePassMarksWornLevelAndNew) {
  ScrollItemTemplate limited = Record("Brow", 1);
  limited.LevelCondition = "5";
  Add(limited);
  Add(Record("Brow", 2));  // worn
  AddRun("Brow", 3, 4, "2");
  Add(Record("Brow", 5));
  // Brow_04 gets a stored mark of 0 before the tray wakes. Its level condition is the same as
  // Brow_03's, so the pair shows that the stored mark decides between New and Normal.
  prefs().SetInt("IsNewSign_Brow_04", 0);
  Build({"Brow"});
  int saves_of_worn = 0;
  // Set before Wake(), so that the write made by the first pass is counted too. The count goes up
  // for saved writes of the worn item's mark and for nothing else.
  prefs().SetWriteHook([&](const eng::PrefWrite& w) { saves_of_worn += w.key == "IsNewSign_Brow_02" && w.saved; });
  // Two listeners answer the same question. Brow_02 must come out as worn although the first
  // listener names an item that is not in the table.
  tray->OnQueryItem.Add([](const std::string&) { return std::string("nothing"); });
  tray->OnQueryItem.Add([](const std::string& type) { return type == "Brow" ? std::string("Brow_02") : std::string(); });
  tray->OnQueryLevel.Add([] { return 3; });
  Wake();
  // At level 3, Brow_01 needs 5 and is limited; Brow_02 is worn; Brow_03 needs 2 and has no stored
  // mark, so it is new; Brow_04 has its mark at 0; Brow_05 has no level condition and stays
  // normal.
  EXPECT_EQ(States("Brow"), (std::vector<State>{State::LevelLimit, State::Selected, State::New, State::Normal,
                                                  State::Normal}));
  EXPECT_EQ(prefs().SavedValue("IsNewSign_Brow_02").has_value(), true);
  // The default of 1 makes sure that the 0 was really stored and is not just a missing key.
  EXPECT_EQ(prefs().GetInt("IsNewSign_Brow_02", 1), 0);
  EXPECT_EQ(saves_of_worn, 1);
  // No category is open yet: the timed pass idles.
  Advance(2.05f);
  EXPECT_EQ(saves_of_worn, 1);
  tray->MoveComplete();  // opens the page of the new item, without a pass
  EXPECT_EQ(tray->CurItemType(), "Brow");
  EXPECT_EQ(saves_of_worn, 1);
  // While the item is worn, every pass writes its mark as 0 and saves, once a second.
  Advance(3.05f);
  // One save from waking, plus one for each of the three seconds since the category was opened.
  EXPECT_EQ(saves_of_worn, 4);
  EXPECT_EQ(prefs().PendingCount(), 0u);
}

TEST_F(ScrollContainerTest, NewItemOpensItsCategoryQuietly) {
  AddRun("Brow", 1, 3);
  AddRun("Eyes", 1, 2);
  AddRun("Lipstick", 1, 5);
  // The level condition sets this record apart from all the others: Lipstick_06 is the one item
  // that comes out as new, and it lies in the third tab, not the first.
  AddRun("Lipstick", 6, 6, "1");  // position 5 of the page
  AddRun("Lipstick", 7, 20);
  AddRun("Crown", 1, 2);
  Build({"Brow", "Eyes", "Lipstick", "Crown"});
  Wake();
  Frames(1);
  tray->MoveComplete();
  Frames(2);
  EXPECT_EQ(tray->CurItemType(), "Lipstick");
  EXPECT_TRUE(tray->CheckBox("Lipstick")->IsSelected());
  // The tab looks selected but does not count as chosen. IsChoosed, the type change event and the
  // tab sound come with opening the first tab or clicking one, as the next test shows.
  EXPECT_FALSE(tray->CheckBox("Lipstick")->IsChoosed);
  EXPECT_TRUE(tray->CheckBox("Lipstick")->TargetPage->ActiveSelf());
  EXPECT_FALSE(tray->CheckBox("Brow")->TargetPage->ActiveSelf());
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(CountOfSound("Common:006"), 0u);
  EXPECT_EQ(tray->Items("Lipstick")[5]->CurState(), State::New);
}

TEST_F(ScrollContainerTest, FirstTabOpensAndTabClicksSwitchPages) {
  AddRun("Brow", 1, 3);
  AddRun("Eyes", 1, 3);
  Build({"Brow", "Eyes"});
  Wake();
  // No record here has a level condition, so nothing is new and MoveComplete() falls back to the
  // first tab, this time with the event, the sound and IsChoosed.
  tray->MoveComplete();
  EXPECT_EQ(tray->CurItemType(), "Brow");
  EXPECT_EQ(opened, (std::vector<std::string>{"Brow"}));
  EXPECT_EQ(CountOfSound("Common:006"), 1u);
  ScrollCheckBox* brow = tray->CheckBox("Brow");
  ScrollCheckBox* eyes = tray->CheckBox("Eyes");
  EXPECT_TRUE(brow->IsChoosed);
  Frames(1);
  eng::UiPanel* brow_panel = brow->TargetPage->GetComponent<eng::UiPanel>();
  Frames(9);
  // The page fades in: ten frames after opening, its alpha is still on the way, and after 22 it is
  // exactly 1.
  EXPECT_GT(brow_panel->Alpha(), 0.2f);
  EXPECT_LT(brow_panel->Alpha(), 0.8f);
  Frames(12);
  EXPECT_EQ(brow_panel->Alpha(), 1.0f);
  EXPECT_TRUE(brow->SelectedButton->GetObject().ActiveSelf());
  EXPECT_FALSE(brow->UnSelectedButton->GetObject().ActiveSelf());

  brow->SelectedButton->OnClick();  // the open tab: nothing
  EXPECT_EQ(opened.size(), 1u);
  eyes->UnSelectedButton->OnClick();
  Frames(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"Brow", "Eyes"}));
  EXPECT_EQ(CountOfSound("Common:006"), 2u);
  EXPECT_TRUE(eyes->IsSelected());
  EXPECT_FALSE(brow->IsSelected());
  EXPECT_FALSE(brow->TargetPage->ActiveSelf());
  EXPECT_TRUE(eyes->TargetPage->ActiveSelf());
  brow->UnSelectedButton->OnClick();  // back: the page shows at once, its alpha is already 1
  Frames(1);
  EXPECT_EQ(brow_panel->Alpha(), 1.0f);
  EXPECT_TRUE(brow->IsChoosed);
}

TEST_F(ScrollContainerTest, AChoiceRecomputesTheOpenPageAtOnce) {
  AddRun("Brow", 1, 3);
  Build({"Brow"});
  std::string worn;
  std::vector<std::string> clicked;
  tray->OnQueryItem.Add([&](const std::string&) { return worn; });
  tray->OnItemClick.Add([&](ScrollItem* item) {
    clicked.push_back(item->key);
    // The handler changes the answer that OnQueryItem gives. The click reaches its listeners
    // before the state pass, so that pass already sees Brow_02 as worn; in the other order it
    // would still show the old choice.
    worn = item->key;
  });
  Wake();
  tray->MoveComplete();
  Frames(30);
  ScrollItem* second = tray->Items("Brow")[1];
  const Vec3 icon = second->Icon()->GetTransform().Position();
  // Tap() takes screen pixels, so the icon's world position has to go through the UI camera first.
  const Vec3 screen = eng::UiCamera::Main(rt())->GetCamera()->WorldToScreenPoint(icon);
  in().Tap(Vec2(screen.x, screen.y));
  Frames(2);
  EXPECT_EQ(clicked, (std::vector<std::string>{"Brow_02"}));
  EXPECT_EQ(States("Brow"), (std::vector<State>{State::Normal, State::Selected, State::Normal}));
}

TEST_F(ScrollContainerTest, ItemEventsReachTheTrayWhileItExists) {
  AddRun("Brow", 1, 2);
  Build({"Brow"});
  std::vector<std::string> seen;
  auto note = [&seen](const char* what) {
    return [&seen, what](ScrollItem* item) { seen.push_back(std::string(what) + " " + item->key); };
  };
  tray->OnItemTouchBegin.Add(note("begin"));
  tray->OnItemTouchEnd.Add(note("end"));
  const auto click = tray->OnItemClick.Add(note("click"));
  const auto out = tray->OnItemDragOut.Add(note("out"));
  tray->OnItemBack.Add(note("back"));
  tray->OnItemDraMove.Add([&](ScrollItem* item, Vec3 p) { seen.push_back("move " + item->key + " " + std::to_string(int(p.x))); });
  tray->OnItemMoveEnd.Add([&](ScrollItem* item, Vec3 p) {
    seen.push_back("drop " + item->key);
    // The answer travels back through the tray to the item's event: a drop with x above 0 is kept,
    // others are refused.
    return p.x > 0;
  });
  int passes = 0;
  tray->OnQueryItem.Add([&](const std::string&) {
    // The tray has one category, so one question stands for one state pass.
    ++passes;
    return std::string();
  });
  Wake();
  tray->MoveComplete();
  ASSERT_EQ(tray->CurItemType(), "Brow");
  ScrollItem* item = tray->Items("Brow")[1];
  struct Case {
    const char* name;
    std::function<bool()> run;
    std::string seen;  // what the tray passed on; empty: nothing
    int passes;        // state passes that followed
    bool answer;
  };
  // The inner function captures the item's own event member by reference, not the parameter, so it
  // still works after raise() has returned, for as long as the item lives.
  const auto raise = [item](auto& event) {
    return [item, &event] {
      event.Invoke(item);
      return false;
    };
  };
  const std::vector<Case> cases = {
      {"touch begin", raise(item->OnTouchBegin), "begin Brow_02", 0, false},
      {"touch end", raise(item->OnTouchEnd), "end Brow_02", 0, false},
      {"click", raise(item->OnClick), "click Brow_02", 1, false},
      {"drag out", raise(item->OnDragOut), "out Brow_02", 1, false},
      {"moving", [item] { item->OnMoving.Invoke(item, Vec3(7, 0, 0)); return false; }, "move Brow_02 7", 0, false},
      {"kept drop", [item] { return item->OnMoveEnd.Invoke(item, Vec3(1, 0, 0)); }, "drop Brow_02", 0, true},
      {"refused drop", [item] { return item->OnMoveEnd.Invoke(item, Vec3(-1, 0, 0)); }, "drop Brow_02", 0, false},
      {"return back", raise(item->OnReturnBack), "back Brow_02", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    passes = 0;
    EXPECT_EQ(c.run(), c.answer);
    EXPECT_EQ(seen, c.seen.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.seen});
    EXPECT_EQ(passes, c.passes);
  }

  // A click or drag-out nobody listens to brings no pass.
  tray->OnItemClick.Remove(click);
  tray->OnItemDragOut.Remove(out);
  passes = 0;
  item->OnClick.Invoke(item);
  item->OnDragOut.Invoke(item);
  EXPECT_EQ(passes, 0);

  // Once the tray has gone, its items' events reach nothing and a drop is refused.
  rt().DestroyImmediate(tray);
  seen.clear();
  // Just the container component was destroyed; the items and their objects stay, so the cases can
  // still raise events on the item. The "kept drop" case answered true above and must now answer
  // false.
  for (const Case& c : cases) EXPECT_FALSE(c.run()) << c.name;
  EXPECT_TRUE(seen.empty());
}

}  // namespace
