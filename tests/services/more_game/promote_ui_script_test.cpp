// The more-games page: opening and closing, banners and rows laid out to the panel's width, the
// automatic turn that wraps, the safe area, the entry button, and links that leave only past
// the parental gate and only to the store or https.

#include <gtest/gtest.h>

#include "engine/canvas/canvas_button.h"
#include "engine/canvas/canvas_image.h"
#include "engine/platform/files.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "framework/app/yx_application.h"
#include "services/more_game/more_game_button_script.h"
#include "services/more_game/page/page_view.h"
#include "services/more_game/page/promote_ui_script.h"
#include "services/more_game/page/table_item_script.h"
#include "services/parent_control/parent_control_script.h"
#include "services/promote/promote_manager.h"
#include "tests/services/more_game/more_game_fixture.h"

namespace {

using MoreGame::PromoteManager;

// The call code for opening an address; the call's parameter carries the address itself.
constexpr int kOpenUrl = 1;
constexpr float kWidth = 600;  // the sliding panel's width
// Where the entry button leads when there is no page data to show.
constexpr const char* kDefaultUrl = "market://search?q=pub:Starglade";

class PromoteUIScriptTest : public more_game_test::MoreGameTest {
 protected:
  PromoteUIScriptTest() {
    rt().GetServices().Install(std::make_unique<eng::Files>(eng::Folders{data.Path(), temp.Path()}));
    eng::Object* app = rt().CreateObject("app");
    rt().MarkPersistent(app);
    app->AddComponent<YxApplication>();
  }
  // The page data is static and would outlive the test. The entry button test, for one, starts by
  // relying on there being none.
  ~PromoteUIScriptTest() override { PromoteManager::mMoreGameData.reset(); }

  // Both anchors are set to the same point, so the size delta is the actual size of the rectangle
  // and does not depend on the parent.
  eng::RectTransform* Rect(const std::string& name, eng::Object* parent, eng::Vec2 anchor, eng::Vec2 pivot,
                           eng::Vec2 size) {
    eng::Object* o = rt().CreateObject(name, parent);
    auto* r = o->AddComponent<eng::RectTransform>();
    r->SetAnchorMin(anchor);
    r->SetAnchorMax(anchor);
    r->SetPivot(pivot);
    r->SetSizeDelta(size);
    return r;
  }
  // With anchors at opposite corners and a size delta of zero, the rectangle fills its parent and
  // follows its size.
  eng::RectTransform* FullScreen(const std::string& name, eng::Object* parent) {
    eng::RectTransform* r = Rect(name, parent, eng::Vec2(0), eng::Vec2(0.5f), eng::Vec2(0));
    r->SetAnchorMax(eng::Vec2(1));
    return r;
  }
  // The page as scene data gives it: background, safe-area panel with the sliding panel (banner
  // view over the table, a close button), and the input mask.
  PromoteUIScript* MakePage(bool withPanel = true) {
    eng::Object* o = rt().CreateObject("page", &canvas->GetObject());
    // The object stays inactive while it is put together, so the page starts with its fields
    // filled in and its children in place. Activated earlier, it would look for a safe-area panel
    // that does not exist yet.
    o->SetActive(false);
    auto* whole = o->AddComponent<eng::RectTransform>();
    whole->SetAnchorMin(eng::Vec2(0));
    whole->SetAnchorMax(eng::Vec2(1));
    whole->SetSizeDelta(eng::Vec2(0));
    eng::RectTransform* bg = FullScreen("bg", o);
    bg->GetObject().AddComponent<eng::Graphic>()->SetColor(eng::Color(0, 0, 0, 0));
    auto* page = o->AddComponent<PromoteUIScript>();
    page->bgPanel = bg;
    page->closeSound = "close";
    if (withPanel) {
      // The order of creation matters. The page is given no Panel; it takes its second child,
      // which is this one because bg was created first. With withPanel false there is no second
      // child, the page removes itself, and the returned pointer must not be used.
      eng::RectTransform* panel = FullScreen("panel", o);
      eng::RectTransform* p2 = Rect("P2", &panel->GetObject(), eng::Vec2(0.5f), eng::Vec2(0.5f), eng::Vec2(kWidth, 700));
      eng::RectTransform* content = Rect("root", &p2->GetObject(), eng::Vec2(0.5f, 1), eng::Vec2(0.5f, 1), eng::Vec2(kWidth, 0));
      eng::RectTransform* view = Rect("bannerView", &content->GetObject(), eng::Vec2(0, 1), eng::Vec2(0, 1), eng::Vec2(kWidth, 50));
      view->GetObject().AddComponent<eng::Graphic>();
      eng::RectTransform* row = Rect("bannerRoot", &view->GetObject(), eng::Vec2(0, 0.5f), eng::Vec2(0, 0.5f), eng::Vec2(0));
      // The pager moves the banner row sideways inside the view; the row is wider than the view as
      // soon as there are two banners.
      auto* pager = view->GetObject().AddComponent<PageView>();
      pager->content = row;
      pager->vertical = false;
      pager->movement_type = eng::ScrollMovementType::Unrestricted;
      eng::RectTransform* table = Rect("tableRoot", &content->GetObject(), eng::Vec2(0, 1), eng::Vec2(0, 1), eng::Vec2(0));
      eng::RectTransform* close = Rect("close", &p2->GetObject(), eng::Vec2(1), eng::Vec2(1), eng::Vec2(60));
      close->GetObject().AddComponent<eng::Graphic>();
      eng::RectTransform* mask = FullScreen("mask", o);
      mask->GetObject().AddComponent<eng::Graphic>()->SetColor(eng::Color(0, 0, 0, 0));
      page->P2 = p2;
      page->root = content;
      page->bannerView = view;
      page->bannerRoot = row;
      page->tableRoot = table;
      page->close = close->GetObject().AddComponent<eng::CanvasButton>();
      page->Mask = mask;
    }
    o->SetActive(true);
    Frames(1);
    return page;
  }
  // n banners and n rows; the first `pictured` of each have their pictures in the cache.
  void Data(int n, int pictured, const std::string& link = "https://play.example/store/game") {
    PromoteManager* manager = PromoteManager::Instance();
    MoreGame::MoreGameDataModel model;
    for (int i = 0; i < n; ++i) {
      const std::string id = std::to_string(i);
      MoreGame::BannerItem banner;
      banner.appName = "Game " + id;
      banner.banPic = "https://cdn.example/banner" + id + ".png";
      // The index is appended to the link, so entries can be told apart by the address they open:
      // the default link gives ".../game0" for banner 0 and ".../game?row=0" for row 0.
      banner.launchUrl = link + id;
      MoreGame::TableItem row;
      row.appName = "Row " + id;
      row.desc = "About row " + id;
      row.icon = "https://cdn.example/icon" + id + ".png";
      row.launchUrl = link + "?row=" + id;
      if (i < pictured) {
        // Pictures are stored under the address the entry names, which is how the page finds them
        // later. The texture's 270 by 100 has the 2.7 ratio that the layout test expects of the
        // banners, and its width identifies it there.
        manager->SaveImage(eng::Texture2D::Create(rt(), 270, 100), banner.banPic, true);
        manager->SaveImage(eng::Texture2D::Create(rt(), 64, 64), row.icon, true);
      }
      model.appBannerData.push_back(banner);
      model.appTableData.push_back(row);
    }
    // Replaces the whole model, also under a page that already exists; the entry button test uses
    // this to make data appear between two taps.
    PromoteManager::mMoreGameData = model;
  }
  PromoteUIScript* OpenPage(int n = 3) {
    // With n = 3 the model holds four banners and four rows, of which three each can be shown.
    // Each test that opens the page this way therefore runs with an entry that has to be skipped.
    Data(n + 1, n);  // one banner and one row without their pictures
    PromoteUIScript* page = MakePage();
    EXPECT_TRUE(page->IsDataValid());
    page->OnClickMoreGame();
    // One second covers the whole opening, after which the input mask is gone and taps reach the
    // page.
    Advance(1.0f);
    return page;
  }
  eng::Object* Item(const eng::Ref<eng::RectTransform>& parent, int i) { return parent->GetObject().Child(i); }
  eng::RectTransform* RectOf(eng::Object* o) { return o->GetComponent<eng::RectTransform>(); }
  bool Active(const eng::Ref<eng::RectTransform>& r) { return r->GetObject().ActiveSelf(); }

  int CallsOf(int code) {
    int n = 0;
    for (const auto& call : layer->Calls()) n += call.code == code;
    return n;
  }
  // Addresses are listed in call order with repeats kept, so comparing with a single entry also
  // proves that the link was opened just once.
  std::vector<std::string> Opened() {
    std::vector<std::string> out;
    for (const auto& call : layer->Calls())
      if (call.code == kOpenUrl) out.push_back(call.param);
    return out;
  }
  std::size_t Gates() { return rt().FindComponents<ParentControlScript>().size(); }
  // Works on the gate that is already open, so it can be called again after a wrong answer. The
  // wait outlasts the opening mask on the first call and the shake on the second.
  void AnswerGate(bool right) {
    auto* gate = rt().FindComponent<ParentControlScript>();
    ASSERT_NE(gate, nullptr);
    Advance(0.6f);
    gate->targetNums = {4, 1, 7};
    // The right entry is 4, 1, 7 and the wrong one 4, 7, 1: the same digits in another order, so
    // the gate has to compare position by position.
    for (int d : {4, right ? 1 : 7, right ? 7 : 1}) TapOn(gate->numBtns[static_cast<std::size_t>(d)]->GetObject());
  }

  eng::testing::TempFolder temp;
};

TEST_F(PromoteUIScriptTest, OpeningSlidesThePanelUpThenLaysOutTheBannersAndRowsThatHaveTheirPictures) {
  Data(4, 3);
  PromoteUIScript* page = MakePage();
  ASSERT_TRUE(page->IsDataValid());
  EXPECT_EQ(page->BannerCount(), 3u) << "the banner without its picture is left out";
  EXPECT_EQ(page->TableCount(), 3u);
  EXPECT_FALSE(Active(page->bgPanel));
  page->OnClickMoreGame();
  // The opening is sampled at three times: at 0.2 s the mask is up but the panel not yet shown, at
  // 0.5 s the panel is active far below the screen, and at 1 s it rests in place with the mask
  // gone.
  Advance(0.2f);
  EXPECT_TRUE(Active(page->Mask)) << "input is blocked while it opens";
  EXPECT_FALSE(Active(page->P2));
  Advance(0.3f);
  ASSERT_TRUE(Active(page->P2));
  EXPECT_LT(page->P2->AnchoredPosition().y, -1000.0f) << "the slide starts from below";
  Advance(0.5f);
  EXPECT_EQ(page->P2->AnchoredPosition(), eng::Vec2(0));
  EXPECT_FALSE(Active(page->Mask));
  EXPECT_TRUE(Active(page->bgPanel));
  EXPECT_FLOAT_EQ(page->bgPanel->GetObject().GetComponent<eng::Graphic>()->Alpha(), 1.0f);

  // 600 / 2.7 gives a height of about 222.2. Three banners make a row 1800 wide, three table rows
  // of 100 make 300, and the content becomes about 522.2 high.
  const float h = kWidth / 2.7f;
  EXPECT_FLOAT_EQ(page->bannerHeight, h);
  EXPECT_EQ(page->bannerRoot->SizeDelta(), eng::Vec2(3 * kWidth, h));
  EXPECT_FLOAT_EQ(page->bannerView->GetRect().height, h);
  EXPECT_FLOAT_EQ(page->bannerView->GetRect().width, kWidth) << "the view keeps its width";
  ASSERT_EQ(page->bannerRoot->GetObject().ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    eng::Object* banner = Item(page->bannerRoot, i);
    EXPECT_EQ(RectOf(banner)->SizeDelta(), eng::Vec2(kWidth, h)) << i;
    // Banners stand side by side from the left edge of the row, at x = 0, 600 and 1200, so one
    // page of the pager equals one panel width.
    EXPECT_EQ(RectOf(banner)->AnchoredPosition(), eng::Vec2(kWidth * float(i), 0)) << i;
    EXPECT_EQ(banner->GetComponent<eng::CanvasRawImage>()->Texture().width, 270) << "the banner picture";
  }
  EXPECT_EQ(page->tableRoot->SizeDelta(), eng::Vec2(kWidth, 300));
  // The table begins where the banner view ends; y grows upwards, hence the negative offset. Its
  // rows follow at 0, -100 and -200.
  EXPECT_EQ(page->tableRoot->AnchoredPosition(), eng::Vec2(0, -h));
  ASSERT_EQ(page->tableRoot->GetObject().ChildCount(), 3);
  for (int i = 0; i < 3; ++i) {
    eng::Object* row = Item(page->tableRoot, i);
    EXPECT_EQ(RectOf(row)->SizeDelta(), eng::Vec2(kWidth, 100)) << i;
    EXPECT_EQ(RectOf(row)->AnchoredPosition(), eng::Vec2(0, -100.0f * float(i))) << i;
  }
  auto* row = Item(page->tableRoot, 1)->GetComponent<TableItemScript>();
  EXPECT_EQ(row->appName->GetText(), "Row 1");
  EXPECT_EQ(row->desc->GetText(), "About row 1");
  EXPECT_EQ(row->buttonText->GetText(), "Install");
  EXPECT_EQ(row->icon->Texture().width, 64);
  EXPECT_FLOAT_EQ(page->root->GetRect().height, h + 300);
}

TEST_F(PromoteUIScriptTest, TheBannersTurnEveryThreeSecondsAndWrapToTheFirst) {
  PromoteUIScript* page = OpenPage(3);
  PageView* view = page->mPageView.Get();
  ASSERT_NE(view, nullptr);
  // totalPage is the index of the last page, not the number of pages: three banners give 2.
  EXPECT_EQ(view->totalPage(), 2);
  // The opening has already used up part of the first interval, so page and timer are both put
  // back to zero before time is measured.
  view->GotoPage(0, false);
  page->t = 0;
  Advance(2.9f);
  EXPECT_EQ(view->currentPage(), 0);
  std::vector<int> pages;
  for (int turn = 0; turn < 3; ++turn) {
    // The first step ends at 3.1 s, and the later ones keep that 0.1 s lead, so the pages are read
    // at 3.1, 6.1 and 9.1 s, shortly after each turn and not right on it.
    Advance(turn == 0 ? 0.2f : 3.0f);
    pages.push_back(view->currentPage());
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 0}));
  // The page number changes when the turn starts, while the row still has to slide; the extra
  // second lets it arrive.
  Advance(1.0f);
  EXPECT_FLOAT_EQ(page->bannerRoot->AnchoredPosition().x, 0.0f) << "the wrap slides back to the first banner";
}

TEST_F(PromoteUIScriptTest, BannersAndRowsOpenTheirLinkOnlyPastTheGateAndOnlyOnce) {
  PromoteUIScript* page = OpenPage(2);
  struct Case {
    const char* what;
    eng::Object* button;
    std::string url;
  };
  // One banner and one row stand for the two kinds of link. The row is the second one, so a
  // handler that used the first entry's address would be noticed.
  const Case cases[] = {
      {"banner", Item(page->bannerRoot, 0), "https://play.example/store/game0"},
      {"row", &Item(page->tableRoot, 1)->GetComponent<TableItemScript>()->installButton->GetObject(),
       "https://play.example/store/game?row=1"},
  };
  for (const Case& c : cases) {
    // Clears the calls of the previous case, so that Opened() below holds this case's address
    // alone.
    layer->ClearCalls();
    TapOn(*c.button);
    EXPECT_EQ(Gates(), 1u) << c.what;
    EXPECT_EQ(CallsOf(kOpenUrl), 0) << c.what << ": the gate answers first";
    AnswerGate(false);
    EXPECT_EQ(CallsOf(kOpenUrl), 0) << c.what << ": a wrong answer opens nothing";
    AnswerGate(true);
    // The gate needs time to close before the count of open gates can fall to zero.
    Advance(0.5f);
    EXPECT_EQ(Opened(), std::vector<std::string>{c.url}) << c.what;
    EXPECT_EQ(Gates(), 0u) << c.what;
  }
}

TEST_F(PromoteUIScriptTest, ALinkThatIsNeitherAStoreLinkNorHttpsRaisesNoGateAndOpensNothing) {
  for (const char* link : {"http://play.example/game", "javascript:alert(1)//", "file:///data/x"}) {
    // The log is emptied for each link, or the error of the first would satisfy the check for the
    // others.
    log().Clear();
    Data(1, 1, link);
    PromoteUIScript* page = MakePage();
    // A refused link does not make the data invalid: the banner is laid out as usual, and the
    // address is judged when it is tapped.
    ASSERT_TRUE(page->IsDataValid()) << link;
    page->OnClickMoreGame();
    Advance(1.0f);
    TapOn(*Item(page->bannerRoot, 0));
    EXPECT_EQ(Gates(), 0u) << link;
    EXPECT_EQ(CallsOf(kOpenUrl), 0) << link;
    EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "only store links and https addresses are opened")) << link;
    rt().Destroy(&page->GetObject());
    Frames(1);
  }
}

TEST_F(PromoteUIScriptTest, TheCloseButtonSlidesThePanelDownFadesTheBackgroundAndTellsTheCallerOnce) {
  PromoteUIScript* page = OpenPage(1);
  int closed = 0;
  // OpenPage opened the page without a callback, so it is opened again with one; the page keeps it
  // until it has closed.
  page->OnClickMoreGame([&closed] { ++closed; });
  Advance(1.0f);
  TapOn(page->close->GetObject());
  // The mask goes up with the tap itself, so no second tap can land during the slide, and the
  // caller is not told until the closing has ended.
  EXPECT_TRUE(Active(page->Mask));
  EXPECT_EQ(closed, 0);
  Advance(1.0f);
  EXPECT_FALSE(Active(page->P2));
  EXPECT_FALSE(Active(page->bgPanel));
  EXPECT_FALSE(Active(page->Mask));
  EXPECT_FLOAT_EQ(page->bgPanel->GetObject().GetComponent<eng::Graphic>()->Alpha(), 0.0f);
  EXPECT_EQ(closed, 1);
  const std::vector<std::string> clips = ClipsPlayed();
  EXPECT_EQ(std::count(clips.begin(), clips.end(), "close"), 1);
}

TEST_F(PromoteUIScriptTest, TheSafeAreaIsAppliedWhenItChangesAndOnlyThen) {
  PromoteUIScript* page = MakePage();
  eng::Screen& screen = rt().Service<eng::Screen>();
  // Counts the log lines that start with the text: find returns 0 only for a match at the very
  // beginning. One such line is written for each time an area is applied.
  const auto applied = [this] {
    int n = 0;
    for (const eng::LogRecord& r : log().Records()) n += r.text.find("New safe area applied to panel") == 0;
    return n;
  };
  EXPECT_EQ(applied(), 1) << "the whole screen, applied at creation";
  screen.SetSafeArea(eng::Rect(48, 0, 928, 768));  // a landscape notch on both sides
  Frames(1);
  // The area becomes anchors as fractions of the screen: the left edge is 48 / 1024 and the right
  // edge (48 + 928) / 1024 = 976 / 1024. The height is untouched, so y runs from 0 to 1.
  EXPECT_EQ(page->Panel->AnchorMin(), eng::Vec2(48.0f / 1024, 0));
  EXPECT_EQ(page->Panel->AnchorMax(), eng::Vec2(976.0f / 1024, 1));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info,
                             "New safe area applied to panel: x=48, y=0, w=928, h=768 on full extents w=1024, h=768"));
  Frames(5);
  EXPECT_EQ(applied(), 2) << "an unchanged area is not applied again";
  page->ConformX = false;
  // The area has to change again for the new flag to show, since an unchanged one is not applied.
  // Vertically it gives 20 / 768 and (20 + 700) / 768 = 720 / 768.
  screen.SetSafeArea(eng::Rect(48, 20, 928, 700));
  Frames(1);
  EXPECT_EQ(page->Panel->AnchorMin(), eng::Vec2(0, 20.0f / 768));
  EXPECT_EQ(page->Panel->AnchorMax(), eng::Vec2(1, 720.0f / 768)) << "without ConformX the full width";
}

TEST_F(PromoteUIScriptTest, APageWithoutItsSecondChildSaysSoAndGoes) {
  MakePage(false);  // gone by the time it returns
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Cannot apply safe area - no RectTransform found on page"));
  // The page removes itself instead of running on without a panel to fit into the safe area.
  EXPECT_TRUE(rt().FindComponents<PromoteUIScript>().empty());
}

TEST_F(PromoteUIScriptTest, TheEntryButtonOpensThePageWithValidDataElseTheDefaultAddressPastTheGate) {
  PromoteUIScript* page = MakePage();
  // The argument is the Chinese flag that IsChinese returns. The second call below passes true,
  // and the flag still reads false, so the call was ignored as a whole.
  page->OpenP1(false);
  MoreGameButtonScript* entry = page->mMoreGameButton.Get();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->GetObject().ActiveSelf());
  // The entry button becomes a sibling of the sliding panel under the safe-area panel, so it stays
  // visible while P2 is hidden and keeps clear of notches. Its anchor is the top right corner.
  EXPECT_EQ(entry->GetObject().Parent(), page->P2->GetObject().Parent());
  EXPECT_EQ(RectOf(&entry->GetObject())->AnchorMax(), eng::Vec2(1));
  EXPECT_FALSE(Active(page->P2));
  EXPECT_FALSE(Active(page->bgPanel));
  page->OpenP1(true);
  EXPECT_FALSE(page->IsChinese()) << "a second call while it shows does nothing";
  EXPECT_EQ(rt().FindComponents<MoreGameButtonScript>().size(), 1u);

  Frames(1);
  // With no data the tap does not open the page. It leads to an outside address, so the gate has
  // to be passed first and the button stays for another try.
  TapOn(entry->GetObject());  // no page data yet
  EXPECT_EQ(CallsOf(kOpenUrl), 0);
  AnswerGate(true);
  EXPECT_EQ(Opened(), std::vector<std::string>{kDefaultUrl});
  EXPECT_TRUE(entry->GetObject().ActiveSelf());

  // The button looks at the data when it is tapped, so data that arrives after the button was
  // shown changes what the next tap does.
  Data(2, 2);
  // Waits for the answered gate to close; while it stands, it would take the tap meant for the
  // entry button.
  Advance(0.5f);
  TapOn(entry->GetObject());
  Advance(1.0f);
  EXPECT_FALSE(entry->GetObject().ActiveSelf());
  EXPECT_TRUE(Active(page->P2));
  EXPECT_EQ(page->bannerRoot->GetObject().ChildCount(), 2);
  EXPECT_EQ(Gates(), 0u) << "the page itself stays in the app";
}

}  // namespace
