/*
 * Checks the handler that sits beside a corner menu and turns its click messages into events,
 * sounds and native calls. Corner() builds the menu through the shared fixture, redirects its
 * clicks to the handler and runs one frame so that the handler starts. From there a test clicks
 * buttons by name and looks at the handler's events, at the calls recorded by `layer`, or at the
 * parental gate that holds back the more-games dialog. Answers that decide which buttons remain
 * have to be planted before Corner() runs.
 */
#include "widgets/menus/popup_menu.h"

#include <gtest/gtest.h>

#include "engine/anim/animation_clip.h"
#include "engine/anim/clip_player.h"
#include "engine/audio/audio_types.h"
#include "engine/canvas/canvas_types.h"
#include "engine/canvas/rect_transform.h"
#include "engine/ui/ui_sprite.h"
#include "framework/native/native_action_codes.h"
#include "framework/utils/common.h"
#include "services/more_game/more_game_types.h"
#include "services/parent_control/parent_control_script.h"
#include "tests/widgets/menus/menu_fixture.h"
#include "widgets/drag_object.h"

namespace menu_test {
namespace {

// The codes under which the native layer is asked for the channel and for the more-games switch;
// SetAnswer files a reply under each.
constexpr int kChannelCode = 126;
constexpr int kMoreGameEnabledCode = 79;

class PopupMenuTest : public MenuTest {
 protected:
  // The types have to be known to the runtime before Corner() or a click creates components of
  // them.
  PopupMenuTest() {
    eng::RegisterCanvasTypes(rt().Types());
    eng::RegisterAudioTypes(rt().Types());
    RegisterMoreGameTypes(rt().Types());
  }
  // The corner menu as the template holds it, with its handler started.
  PopupMenu* Corner() {
    // Adds the sprites the shared atlas lacks, before the menu is built from them; "but_mic_o" is
    // already there.
    for (const char* name : {"but_take_photo", "but_home", "but_mgame", "but_info", "but_gamecenter",
                             "but_mgame_duno", "but_privacy"})
      atlas->AddSprite({name, 0, 0, 100, 100});
    VnPopupMenu* menu = Menu(eng::AnchorSide::TopRight, [](VnPopupMenu& m) {
      m.ButtonHorizontal = {"but_take_photo", "but_home", "but_mic_o"};
      m.ButtonVertical = {"but_mgame", "but_info", "but_gamecenter", "but_mgame_duno", "but_privacy"};
      m.ButtonMusic = "but_mic_o";
      m.ButtonMusicMute = "but_mic_mute";
    });
    // Menu() aimed the clicks at the fixture's receiver. From here they go to the menu's own
    // object, where the handler is added next, so `receiver` counts nothing in these tests.
    menu->ClickTarget = &menu->GetObject();
    menu->ClickTargetMethod = "OnPopupMenuClick";
    PopupMenu* handler = menu->GetObject().AddComponent<PopupMenu>();
    Frames(1);
    return handler;
  }
  VnPopupMenu* menu() { return VnPopupMenu::Current(); }
  // Taps the digits on the gate's buttons, each click given time to arrive.
  void EnterOnGate(ParentControlScript* gate, std::initializer_list<int> digits) {
    for (int d : digits) {
      const auto corners =
          gate->numBtns[static_cast<std::size_t>(d)]->GetObject().GetComponent<eng::RectTransform>()->GetWorldCorners();
      // Corners 0 and 2 are diagonal, so half their sum is the button's centre: (10, 10) and (50,
      // 30) give (30, 20).
      in().Tap(eng::Vec2((corners[0] + corners[2]) * 0.5f));
      Frames(2);
      Advance(0.25f);
    }
  }
  // Gives null once a button has been removed, which the channel test relies on.
  eng::Object* Button(const std::string& name) { return menu()->GetObject().FindChild(name); }
  eng::UiSprite* MaskSprite(PopupMenu* p) { return p->mMask->GetObject().GetComponent<eng::UiSprite>(); }
};

TEST_F(PopupMenuTest, TheDimmingFollowsTheMenuAndATouchOutsideClosesIt) {
  PopupMenu* handler = Corner();
  ASSERT_TRUE(handler->mMask);
  eng::Object& mask = handler->mMask->GetObject();
  EXPECT_EQ(mask.GetName(), PopupMenu::kMaskName);
  EXPECT_FALSE(mask.ActiveSelf()) << "touches reach the scene while closed";
  // Row buttons start at depth 499 and go down by one per place, so at 450 the mask dims what lies
  // behind without covering them.
  EXPECT_EQ(MaskSprite(handler)->Depth(), 450);
  EXPECT_EQ(mask.GetTransform().LocalScale(), eng::Vec3(2999, 2999, 1));
  int opens = 0, closes = 0;
  handler->OnMenuOpen.Add([&] { ++opens; });
  handler->OnMenuClose.Add([&] { ++closes; });

  menu()->OpenMenu(true);
  EXPECT_EQ(opens, 1);
  EXPECT_TRUE(mask.ActiveSelf());
  EXPECT_TRUE(handler->mMask->Enabled());
  Advance(0.35f);
  EXPECT_FLOAT_EQ(MaskSprite(handler)->GetColor().a, 0.3f);

  // A touch on the mask, as the drag component reports it.
  EXPECT_TRUE(handler->mMask->OnTouchBegin.Invoke(handler->mMask.Get()));
  // The menu counts as closed and OnMenuClose fires at once; the mask object lives on until its
  // fade ends, and is then disabled and deactivated.
  EXPECT_FALSE(menu()->IsOpened());
  EXPECT_EQ(closes, 1);
  EXPECT_TRUE(mask.ActiveSelf()) << "still fading out";
  Advance(0.35f);
  EXPECT_FALSE(mask.ActiveSelf());
  EXPECT_FALSE(handler->mMask->Enabled());
  EXPECT_FLOAT_EQ(MaskSprite(handler)->GetColor().a, 0.0f);
}

TEST_F(PopupMenuTest, ButtonsAreDispatchedByNameWithTheirSoundsFirst) {
  Corner();
  int photos = 0, homes = 0;
  auto* handler = menu()->GetObject().GetComponent<PopupMenu>();
  handler->OnClickTakePhoto.Add([&] { ++photos; });
  handler->OnClickGoHome.Add([&] { ++homes; });
  menu()->OpenMenu(false);
  Click(menu(), Button("but_take_photo"));
  EXPECT_EQ(photos, 1);
  // Taking a photo is silent. Each of the next five clicks adds one sound (home, more games, game
  // center, privacy, music), which makes the 5 below, and the main button brings it to 6.
  EXPECT_EQ(CountOfSound("Common:button"), 0u);
  Click(menu(), Button("but_home"));
  EXPECT_EQ(homes, 1);
  Click(menu(), Button("but_mgame"));
  EXPECT_NE(rt().FindComponent<ParentControlScript>(), nullptr) << "the more-games dialog waits behind the gate";
  EXPECT_TRUE(layer->CallsWithCode(YxUtilsActionCodes::_ACTION_VOID_MOREGAME_SHOW_DIALOG).empty());
  Click(menu(), Button("but_gamecenter"));
  EXPECT_EQ(layer->CallsWithCode(YxUtilsActionCodes::_ACTION_VOID_GAMECENTER_SHOW_LEADERBOARD).size(), 1u);
  Click(menu(), Button("but_privacy"));
  ASSERT_EQ(layer->CallsWithCode(YxUtilsActionCodes::ACTION_VOID_OPENURL).size(), 1u);
  // The address is looked for inside the parameter, so whatever surrounds it is left open.
  EXPECT_NE(layer->CallsWithCode(YxUtilsActionCodes::ACTION_VOID_OPENURL)[0].param.find(Common::URL_PRIVACY),
            std::string::npos);
  Click(menu(), Button("but_mic_o"));
  EXPECT_EQ(CountOfSound("Common:button"), 5u);
  EXPECT_TRUE(menu()->IsOpened()) << "row buttons leave the menu open";
  Click(menu(), menu()->m_buttonMain.Get());
  EXPECT_EQ(CountOfSound("Common:button"), 6u);
  EXPECT_FALSE(menu()->IsOpened());
}

// One row of the table: two native answers and the buttons expected to survive them.
struct ChannelCase {
  const char* channel;
  const char* more_games;  // the answer to the more-games question
  bool duno, privacy, mgame;
};

class PopupMenuChannelTest : public PopupMenuTest, public testing::WithParamInterface<ChannelCase> {};

TEST_P(PopupMenuChannelTest, TheChannelDecidesWhichButtonsStay) {
  const ChannelCase& c = GetParam();
  layer->SetAnswer(kChannelCode, std::string(c.channel));
  layer->SetAnswer(kMoreGameEnabledCode, std::string(c.more_games));
  Corner();
  // A second frame lets buttons that were removed at start actually leave the tree before they are
  // looked up.
  Frames(1);
  EXPECT_EQ(Button("but_mgame_duno") != nullptr, c.duno);
  EXPECT_EQ(Button("but_privacy") != nullptr, c.privacy);
  EXPECT_EQ(Button("but_mgame") != nullptr, c.mgame);
  // Without the button there is nothing to measure, and the lookup would give null.
  if (c.duno) {
    EXPECT_EQ(Button("but_mgame_duno")->GetTransform().LocalScale(), eng::Vec3(0.5f, 0.5f, 1));
  }
}

// "but_mgame" follows the second answer: the four "1" rows keep it and the "0" row loses it. The
// other two follow the channel: "but_privacy" stays in the first two rows, "but_mgame_duno" in the
// second alone.
INSTANTIATE_TEST_SUITE_P(Channels, PopupMenuChannelTest,
                         testing::Values(ChannelCase{"KESU", "1", false, true, true},
                                         ChannelCase{"DUNO", "1", true, true, true},
                                         ChannelCase{"NORVESTA_HUB", "1", false, false, true},
                                         ChannelCase{"iOS", "1", false, false, true},
                                         ChannelCase{"Quentra", "0", false, false, false}));

TEST_F(PopupMenuTest, TheDunoButtonSendsItsOwnAction) {
  // The button is taken away on the other channels in the table, so this answer must be in place
  // before the menu is built.
  layer->SetAnswer(kChannelCode, std::string("DUNO"));
  Corner();
  menu()->OpenMenu(false);
  Click(menu(), Button("but_mgame_duno"));
  ASSERT_EQ(layer->CallsWithCode(PopupMenu::kDunoMoreGameAction).size(), 1u);
  EXPECT_EQ(layer->CallsWithCode(PopupMenu::kDunoMoreGameAction)[0].param, "");
}

TEST_F(PopupMenuTest, TheMoreGamesDialogOpensOnceAfterTheGateIsAnsweredRightly) {
  Corner();
  menu()->OpenMenu(false);
  Click(menu(), Button("but_mgame"));
  EXPECT_EQ(CountOfSound("Common:button"), 1u);
  ParentControlScript* gate = rt().FindComponent<ParentControlScript>();
  ASSERT_NE(gate, nullptr);
  Advance(0.6f);  // the gate has opened
  // Replaces the gate's own question with a known one, so the digits to tap are fixed.
  gate->targetNums = {2, 5, 2};
  const auto dialogs = [&] { return layer->CallsWithCode(YxUtilsActionCodes::_ACTION_VOID_MOREGAME_SHOW_DIALOG); };
  // The right digits in the wrong order, which shows that order counts. The gate then takes a
  // fresh set of three without being reopened.
  EnterOnGate(gate, {2, 2, 5});
  Advance(0.3f);
  EXPECT_TRUE(dialogs().empty()) << "a wrong answer opens nothing";
  EnterOnGate(gate, {2, 5, 2});
  ASSERT_EQ(dialogs().size(), 1u);
  EXPECT_EQ(dialogs()[0].param, std::string(Common::THIS_APP_ID) + "," + Common::URL_MOREGAME_DEF);
  // Time for the gate to close and be destroyed; the count stays at one, so closing does not send
  // the call again.
  Advance(0.5f);
  EXPECT_EQ(rt().FindComponent<ParentControlScript>(), nullptr);
  EXPECT_EQ(dialogs().size(), 1u);
}

// No VnPopupMenu exists here, so Current() has nothing to give and the handler logs one line with
// its object's name.
TEST_F(PopupMenuTest, WithoutAMenuTheHandlerSaysSo) {
  eng::Object* o = eng::AddChild(rt(), &Root(), "Lonely");
  o->AddComponent<PopupMenu>();
  Frames(1);
  EXPECT_EQ(Logged("PopupMenu: no corner menu (VnPopupMenu.Current) on \"Lonely\""), 1u);
}

}  // namespace
}  // namespace menu_test
