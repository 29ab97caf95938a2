/*
 * Checks the corner menu itself: where its buttons stand, how they fan out and back, and which
 * click messages leave it. The fixture's Menu() fills in the atlas, main sprite and click target,
 * lets the test's setup change the lists, and then calls InitPopupMenu, so whatever shapes the
 * layout belongs in the setup. Clicks go through OnButtonClick, which reads the current button,
 * and arrive at `receiver`, where their names pile up until a test clears them. Moves take less
 * than 0.3 s, which is why tests wait that long before reading final places.
 */
#include "widgets/menus/vn_popup_menu.h"

#include <gtest/gtest.h>

#include "framework/audio/yx_sound2d.h"
#include "tests/widgets/menus/menu_fixture.h"

namespace menu_test {
namespace {

TEST_F(MenuTest, TheMainButtonIsPlacedFromTheCornerInWholeHalves) {
  atlas->AddSprite({"odd", 0, 0, 101, 80});
  const struct {
    // The 101 x 80 sprite gives 50 + 1 = 51 and 40 + 1 = 41, the whole half of each side plus one.
    // The corner sets the signs, and Left, which is no corner, gets the BottomLeft values.
    eng::AnchorSide side;
    eng::Vec2 origin;
  } cases[] = {{eng::AnchorSide::BottomLeft, {51, 41}},
               {eng::AnchorSide::TopLeft, {51, -41}},
               {eng::AnchorSide::TopRight, {-51, -41}},
               {eng::AnchorSide::BottomRight, {-51, 41}},
               {eng::AnchorSide::Left, {51, 41}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(eng::AnchorSideName(c.side)));
    // The setup runs after Menu() has set its default main sprite and before the build, so "odd"
    // wins.
    VnPopupMenu* menu = Menu(c.side, [](VnPopupMenu& m) { m.ButtonMain = "odd"; });
    EXPECT_EQ(menu->m_originPosition, c.origin);
    EXPECT_EQ(Place(menu->m_buttonMain.Get()), c.origin);
    EXPECT_EQ(menu->m_buttonSize, eng::Vec2(101, 80));
  }
  // A given ButtonPosition replaces the computed origin. The five earlier menus are still alive,
  // so Current() means the last one built.
  VnPopupMenu* placed = Menu(eng::AnchorSide::TopRight, [](VnPopupMenu& m) { m.ButtonPosition = {-70, -30}; });
  EXPECT_EQ(Place(placed->m_buttonMain.Get()), eng::Vec2(-70, -30));
  EXPECT_EQ(VnPopupMenu::Current(), placed);
}

TEST_F(MenuTest, OpeningFansTheRowsOutAndPushesTheSideRowsAlong) {
  for (eng::AnchorSide side : {eng::AnchorSide::BottomLeft, eng::AnchorSide::TopRight}) {
    SCOPED_TRACE(std::string(eng::AnchorSideName(side)));
    VnPopupMenu* menu = Menu(side, [](VnPopupMenu& m) {
      m.ButtonHorizontal = {"but_h0", "but_h1", "but_h2"};
      m.ButtonVertical = {"but_v0", "but_v1"};
      m.ButtonHorizontalOutSide = {"but_ho0"};
      m.ButtonVerticalOutSide = {"but_vo0", "but_vo1"};
      m.ButtonMoreGame = "but_more";
    });
    // TopRight mirrors BottomLeft on both axes, so one sign serves rows that run right and up or
    // left and down.
    const float s = side == eng::AnchorSide::BottomLeft ? 1.0f : -1.0f;
    const eng::Vec2 o = menu->m_originPosition;
    eng::Object& go = menu->GetObject();
    eng::Object* h0 = go.FindChild("but_h0");
    eng::Object* h2 = go.FindChild("but_h2");
    eng::Object* v1 = go.FindChild("but_v1");
    eng::Object* ho0 = go.FindChild(VnPopupMenu::kHorizontalOutSide)->FindChild("but_ho0");
    eng::Object* vo1 = go.FindChild(VnPopupMenu::kVerticalOutSide)->FindChild("but_vo1");
    eng::Object* more = menu->m_buttonMoreGame.Get();
    // Closed: the fanning rows hide at the origin, the side rows stand one step out.
    EXPECT_FALSE(h0->ActiveSelf());
    EXPECT_EQ(Place(h2), o);
    // One step is 110 for these 100-wide sprites. Closed, the side rows count from the origin: the
    // first stands at 110, the second at 220.
    EXPECT_EQ(Place(ho0), o + eng::Vec2(s * 110, 0));
    EXPECT_EQ(Place(vo1), o + eng::Vec2(0, s * 220));
    EXPECT_EQ(Place(more), o + eng::Vec2(0, s * 110));
    // Each button object holds a sprite child of the same name, hence the second lookup. Depth
    // falls from 499 by place in the row, and each row counts for itself: h2 gets 497, v1 gets
    // 498.
    EXPECT_EQ(h0->FindChild("but_h0")->GetComponent<eng::UiSprite>()->Depth(), 499);
    EXPECT_EQ(h2->FindChild("but_h2")->GetComponent<eng::UiSprite>()->Depth(), 497);
    EXPECT_EQ(v1->FindChild("but_v1")->GetComponent<eng::UiSprite>()->Depth(), 498);

    int opened = 0;
    menu->OnOpenMenu.Add([&] { ++opened; });
    menu->OpenMenu(false);
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(h0->ActiveSelf());
    Advance(0.1f);
    // At 0.1 s the row is still under way; by 0.3 s it has arrived.
    EXPECT_NE(Place(h2), o) << "moving";
    Advance(0.2f);
    EXPECT_EQ(Place(h0), o + eng::Vec2(s * 110, 0));
    // Place i of a fanning row ends at (i + 1) * 110, so h2 lands on 330. The side rows move on by
    // the full length of the row beside them: ho0 by 3 * 110, from 110 to 440, and vo1 by 2 * 110,
    // from 220 to 440.
    EXPECT_EQ(Place(h2), o + eng::Vec2(s * 330, 0));
    EXPECT_EQ(Place(v1), o + eng::Vec2(0, s * 220));
    EXPECT_EQ(Place(ho0), o + eng::Vec2(s * 440, 0));  // behind three fanned buttons
    EXPECT_EQ(Place(vo1), o + eng::Vec2(0, s * 440));  // behind two, one further on
    EXPECT_EQ(Place(more), o + eng::Vec2(0, s * 330));
    EXPECT_TRUE(receiver->clicks.empty()) << "opened without the click message";

    // With true the click message is sent. The test sets no current button here, yet the receiver
    // notes the main one, so the menu makes it current for the message.
    menu->CloseMenu(true);
    Advance(0.3f);
    EXPECT_FALSE(h0->ActiveSelf());
    EXPECT_EQ(Place(h0), o);
    EXPECT_EQ(Place(ho0), o + eng::Vec2(s * 110, 0));
    EXPECT_EQ(receiver->clicks, std::vector<std::string>{"but_menu_open"});
    receiver->clicks.clear();
    // The menu has to go before the next corner is tried, and the last one's end is what leaves
    // Current() null after the loop.
    rt().Destroy(&go);
    Frames(1);
  }
  EXPECT_EQ(VnPopupMenu::Current(), nullptr);
}

TEST_F(MenuTest, TwoClicksOnTheMainButtonWithinTheMoveEndClosed) {
  VnPopupMenu* menu = Menu();
  eng::Object* main = menu->m_buttonMain.Get();
  Click(menu, main);
  Advance(0.1f);
  // The second click lands while the buttons are still fanning out. The closing move must win: a
  // leftover opening move would leave buttons visible or away from the origin.
  Click(menu, main);
  Advance(0.4f);
  EXPECT_FALSE(menu->IsOpened());
  for (const char* name : {"but_h0", "but_h1", "but_h2", "but_v0", "but_v1"}) {
    eng::Object* b = menu->GetObject().FindChild(name);
    EXPECT_FALSE(b->ActiveSelf()) << name;
    EXPECT_EQ(Place(b), menu->m_originPosition) << name;
  }
  EXPECT_EQ(receiver->clicks, (std::vector<std::string>{"but_menu_open", "but_menu_open"}));
  // The message carries the menu's object, not the button; the button is found through
  // UiButton::Current.
  EXPECT_EQ(receiver->last_menu.Get(), &menu->GetObject());
}

TEST_F(MenuTest, ARowButtonClickIsForwardedWithItAsTheCurrentButton) {
  VnPopupMenu* menu = Menu();
  menu->OpenMenu(false);
  // OnButtonClick takes no argument, so Click has to make the button current first; a row button
  // is passed on and leaves the menu open.
  Click(menu, menu->GetObject().FindChild("but_v0"));
  EXPECT_EQ(receiver->clicks, std::vector<std::string>{"but_v0"});
  EXPECT_TRUE(menu->IsOpened());
  menu->ClickTargetMethod = "NoSuchMethod";  // dropped silently
  Click(menu, menu->GetObject().FindChild("but_v0"));
  EXPECT_EQ(receiver->clicks.size(), 1u);
}

TEST_F(MenuTest, RemovingAButtonOfAnOpenMenuDestroysItAndClosesWithOneClickMessage) {
  VnPopupMenu* menu = Menu();
  menu->OpenMenu(false);
  Advance(0.3f);
  // The reference turns false when its object is destroyed, so it can be tested after the pointer
  // would have become invalid.
  const eng::Ref<eng::Object> v0(menu->GetObject().FindChild("but_v0"));
  menu->RemoveButton("but_v0");
  Frames(1);
  EXPECT_FALSE(v0);
  EXPECT_FALSE(menu->IsOpened());
  EXPECT_EQ(menu->ButtonVertical, std::vector<std::string>{"but_v1"});
  // Opening with false sent nothing, so this one message comes from the close that the removal
  // caused.
  EXPECT_EQ(receiver->clicks.size(), 1u);
  // A name in no list changes nothing on a closed menu.
  menu->RemoveButton("but_nothing");
  EXPECT_EQ(receiver->clicks.size(), 1u);
}

TEST_F(MenuTest, RemovingAnAlwaysVisibleButtonLeavesTheOthersInPlace) {
  VnPopupMenu* menu = Menu(eng::AnchorSide::BottomLeft, [](VnPopupMenu& m) { m.ButtonVerticalOutSide = {"but_vo0", "but_vo1"}; });
  eng::Object* row = menu->GetObject().FindChild(VnPopupMenu::kVerticalOutSide);
  // The remaining button keeps its place at two steps, 220 up from the origin; the row does not
  // close the gap.
  const eng::Vec2 before = Place(row->FindChild("but_vo1"));
  menu->RemoveButton("but_vo0");
  Frames(1);
  EXPECT_EQ(row->ChildCount(), 1);
  EXPECT_EQ(Place(row->FindChild("but_vo1")), before);
}

TEST_F(MenuTest, TheMusicButtonMutesAndTheSpritesFollowTheStoredFlag) {
  // The mute flag lives outside the menu and is static, so it gets a known value before the
  // sprites are built from it.
  YxSound2D::SetMute(false);
  VnPopupMenu* menu = Menu(eng::AnchorSide::BottomLeft, [](VnPopupMenu& m) {
    m.ButtonVertical = {"but_mic_o"};
    m.ButtonMusic = "but_mic_o";
    m.ButtonMusicMute = "but_mic_mute";
  });
  EXPECT_TRUE(menu->m_buttonMusicSprite->ActiveSelf());
  EXPECT_FALSE(menu->m_buttonMusicMuteSprite->ActiveSelf());
  Click(menu, menu->GetObject().FindChild("but_mic_o"));
  EXPECT_TRUE(YxSound2D::Mute());
  EXPECT_FALSE(menu->m_buttonMusicSprite->ActiveSelf());
  EXPECT_TRUE(menu->m_buttonMusicMuteSprite->ActiveSelf());
  EXPECT_EQ(receiver->clicks, std::vector<std::string>{"but_mic_o"});
  // No frame runs between this call and the checks, so the sprites change within SetMute itself.
  YxSound2D::SetMute(false);  // from elsewhere
  EXPECT_TRUE(menu->m_buttonMusicSprite->ActiveSelf());
  EXPECT_FALSE(menu->m_buttonMusicMuteSprite->ActiveSelf());
}

TEST_F(MenuTest, TheOpenSpriteShowsWhileOpen) {
  VnPopupMenu* menu = Menu(eng::AnchorSide::BottomLeft, [](VnPopupMenu& m) { m.ButtonMainOpened = "but_menu_close"; });
  EXPECT_FALSE(menu->m_buttonMainOpenedSprite->ActiveSelf());
  menu->ToggleMenu(false);
  EXPECT_TRUE(menu->m_buttonMainOpenedSprite->ActiveSelf());
  EXPECT_FALSE(menu->m_buttonMainSprite->ActiveSelf());
  // The button's tween target moves along with the visible sprite; otherwise the press effect
  // would play on the hidden one.
  EXPECT_EQ(menu->m_buttonMainUIButton->tween_target.Get(), menu->m_buttonMainOpenedSprite.Get());
  menu->ToggleMenu(false);
  EXPECT_TRUE(menu->m_buttonMainSprite->ActiveSelf());
}

TEST_F(MenuTest, OnASideThatIsNoCornerTheMenuNeverOpensVisibly) {
  VnPopupMenu* menu = Menu(eng::AnchorSide::Top);
  int opened = 0;
  menu->OnOpenMenu.Add([&] { ++opened; });
  menu->ToggleMenu(false);
  Advance(0.3f);
  // On a side that is no corner the open flag flips, but nothing fans out and OnOpenMenu is not
  // raised.
  EXPECT_TRUE(menu->IsOpened());
  EXPECT_EQ(opened, 0);
  EXPECT_FALSE(menu->GetObject().FindChild("but_h0")->ActiveSelf());
}

TEST_F(MenuTest, WithoutAtlasOrMainSpriteNothingIsBuilt) {
  // The setup clears the atlas that Menu() had assigned, and InitPopupMenu then leaves the object
  // without children or main button.
  VnPopupMenu* menu = Menu(eng::AnchorSide::BottomLeft, [](VnPopupMenu& m) { m.ButtonAtlas = nullptr; });
  EXPECT_EQ(menu->GetObject().ChildCount(), 0);
  EXPECT_FALSE(menu->m_buttonMain);
}

}  // namespace
}  // namespace menu_test
