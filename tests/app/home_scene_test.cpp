// The home scene in the running game: where the carousel stands and which hearts fly on coming
// back from each page, one choice per visit, the date-box tips only with three hearts, and a
// home whose data lacks the date box, the guide and a heart slot.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/testing/temp_folder.h"
#include "framework/native/native_action_codes.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/game_progress_data.h"
#include "scenes/home/damp_box.h"
#include "scenes/home/main_scene.h"
#include "tests/app/game_fixture.h"
#include "toolkit/particles/parabola_move.h"
#include "widgets/follow/custom_follow.h"
#include "widgets/menus/popup_menu.h"
#include "widgets/trays/scroll_view_3d.h"

namespace {

using eng::Vec3;
using game_testing::GameTest;

GameProgressData& Progress() { return GameProgressData::Instance(); }

class HomeSceneTest : public GameTest {
 protected:
  void SetUp() override {
    StartToMain();
    Wait(3.5f);  // the launch sweep is over
  }
  MainScene* Home() { return dynamic_cast<MainScene*>(PBase::Instance()); }
  // Leaves for `page` and comes home again with `reward` reward hearts earned there.
  void ReturnFrom(const std::string& page, int reward) {
    Goto(page);
    ASSERT_TRUE(ReachScene(page)) << page;
    Progress().SaveRewardHeart(reward);
    Goto("Main");
    ASSERT_TRUE(ReachScene("Main"));
  }
  std::vector<eng::Object*> Hearts() {
    std::vector<eng::Object*> out;
    for (eng::Object* child : Home()->GetObject().Children())
      if (child->GetComponent<ParabolaMove>()) out.push_back(child);
    return out;
  }
  float MidX() { return rt().Find("Markers/Mid")->GetTransform().Position().x; }
};

TEST_F(HomeSceneTest, ComingBackPlacesTheCarouselAndFliesTheRewardHeartsIntoTheirSlots) {
  struct Row {
    const char* page;
    int entry;
    float offset;
    int reward;
    int collectedBefore;
    int flying;
  };
  const Row rows[] = {
      {"P001", 0, -3, 1, 0, 1}, {"P002", 1, 0, 2, 1, 2}, {"P003", 2, 0, 0, 2, 0}, {"P003", 2, 0, 1, 1, 1},
      {"P005", 5, 0, 5, 1, 3},  {"P004", 6, 2, 1, 2, 1}, {"PhotoScene", 3, 0, 2, 1, 0}, {"EatScene", 3, 0, 0, 0, 0},
      {"DanceScene", 3, 0, 0, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.page);
    Progress().SaveCollectHeart(row.collectedBefore);
    ReturnFrom(row.page, row.reward);
    // Entering a date stores 0 in both heart counters; the reward saved there afterwards
    // stays unused, as nothing flies home from a date.
    const bool date = std::string(row.page).find("Scene") != std::string::npos;
    const int collected_on_arrival = date ? 0 : row.collectedBefore;
    MainScene* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_NEAR(home->scroll->GetItemPosition(row.entry).x - MidX(), row.offset, 0.05f);
    const std::vector<eng::Object*> hearts = Hearts();
    int shown = 0;
    for (eng::Object* h : hearts) shown += h->ActiveSelf();
    EXPECT_EQ(shown, row.flying);
    if (row.flying == 0) {
      // Nothing flies: nothing is taken in either.
      EXPECT_EQ(Progress().GetCollectHeart(), collected_on_arrival);
      EXPECT_TRUE(home->scroll->canScroll);
      continue;
    }
    EXPECT_EQ(Progress().GetRewardHeart(), 0);
    EXPECT_EQ(Progress().GetCollectHeart(), std::min(row.collectedBefore + row.reward, 3));
    EXPECT_FALSE(home->scroll->canScroll) << "blocked while heart 0 flies";
    // The three hearts are made around the entry they fly from; those that stay behind show
    // where (the others are already on their way once the loading has faded).
    ASSERT_EQ(hearts.size(), 3u);
    const Vec3 starts[] = {Vec3(0, 2, -1), Vec3(-0.3f, 1.3f, -1), Vec3(-0.45f, 2.5f, -1)};
    for (std::size_t k = static_cast<std::size_t>(row.flying); k < hearts.size(); ++k)
      EXPECT_NEAR(eng::Distance(hearts[k]->GetTransform().Position(), home->scroll->GetItemPosition(row.entry) + starts[k]),
                  0, 1e-4f)
          << "heart " << k;
    // The camera follows heart 0, looking further in from the end entries.
    auto* follow = eng::Camera::Main(rt())->GetObject().GetComponent<CustomFollow>();
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(follow->player.Get(), hearts.front());
    EXPECT_EQ(follow->offset, Vec3(row.entry == 0 ? 1.5f : row.entry == 6 ? -2.5f : 0.0f, 0, 0));
    Wait(1.1f);
    // Heart i lands on the slot that lights up for it: collected-before + i.
    for (int i = 0; i < row.flying; ++i) {
      const int slot = std::min(row.collectedBefore + i, 2);
      const Vec3 target = home->heartList[static_cast<std::size_t>(slot)]->GetTransform().Position() + Vec3(0, 0.5f, 0);
      EXPECT_NEAR(eng::Distance(hearts[static_cast<std::size_t>(i)]->GetComponent<ParabolaMove>()->targetPosition, target), 0,
                  1e-4f)
          << "heart " << i;
    }
    Wait(2.5f);
    EXPECT_TRUE(home->scroll->canScroll);
    EXPECT_TRUE(home->heartList[static_cast<std::size_t>(Progress().GetCollectHeart() - 1)]->ActiveSelf());
  }
}

TEST_F(HomeSceneTest, OneChoicePerVisitASecondTapWithinTheThreeSecondsIsIgnored) {
  const std::size_t mark = Mark();
  MainScene* home = Home();
  home->scroll->clickEvent(4);  // the idle entry does nothing
  EXPECT_FALSE(home->click);
  home->scroll->clickEvent(1);
  home->scroll->clickEvent(0);
  home->ClickCall(2);
  Wait(2.9f);
  EXPECT_EQ(ActiveScene(), "Main");
  ASSERT_TRUE(ReachScene("P002", 3.0f));
  EXPECT_EQ(ScenesLoaded(mark), (std::vector<std::string>{"LoadingScene", "LoadingBlankScene", "P002"}));
}

TEST_F(HomeSceneTest, TheDateBoxTipsShowOnlyWithThreeCollectedHearts) {
  for (const int collected : {2, 3}) {
    SCOPED_TRACE(collected);
    // Home from a date: the date box stands in the middle and opens. The date stores 0 hearts
    // on entry, so the count under test is set once it is there.
    Goto("EatScene");
    ASSERT_TRUE(ReachScene("EatScene"));
    Progress().SaveCollectHeart(collected);
    Goto("Main");
    ASSERT_TRUE(ReachScene("Main"));
    Wait(1.5f);
    MainScene* home = Home();
    ASSERT_TRUE(home->box->check);
    ASSERT_EQ(home->box->itemList.size(), 3u);
    bool shown = false;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      for (const auto& finger : home->DateFingerArray) shown = shown || (finger && finger->GetObject().ActiveSelf());
    }
    EXPECT_EQ(shown, collected == 3);
  }
}

// The date box opens when its entry comes to the middle, stays open while a neighbour (2 or 4)
// is there, and closes further on, its tips and fingers gone with it.
TEST_F(HomeSceneTest, TheDateBoxOpensAtItsEntryStaysBesideItAndClosesFurtherOn) {
  Progress().SaveCollectHeart(3);  // so that the tips run
  MainScene* home = Home();
  const auto fingers_shown = [&] {
    for (const auto& finger : home->DateFingerArray)
      if (finger && finger->GetObject().ActiveSelf()) return true;
    return false;
  };
  struct Step {
    int entry;
    bool open;
  };
  for (const Step& step : {Step{3, true}, Step{2, true}, Step{4, true}, Step{5, false}, Step{3, true}, Step{1, false}}) {
    SCOPED_TRACE(step.entry);
    home->scroll->MoveTo(step.entry, 0, Vec3(0));
    Wait(1.5f);  // an opening is over
    EXPECT_EQ(home->box->check, step.open);
    bool shown = false;
    for (int i = 0; i < 120; ++i) {
      Frames(1);
      shown = shown || fingers_shown();
    }
    EXPECT_EQ(shown, step.open) << "the tips run only while the box is open";
  }
}

// The parents' button and the age tip by the edition's channel; the edition without the
// button keeps it hidden after the corner menu has been opened and closed too.
TEST_F(GameTest, TheParentsButtonAndTheAgeTipShowByTheChannel) {
  struct Row {
    const char* channel;
    bool parents;
    bool ageTip;
  };
  for (const Row& row : {Row{"KESU", true, true}, Row{"NORVESTA_HUB", false, false}, Row{"QUENTRA", true, false}}) {
    SCOPED_TRACE(row.channel);
    host().NativeOverrides()[YxUtilsActionCodes::_ACTION_RETSTR_GET_VENKO_CHANNEL_NAME] = row.channel;
    host().Kill();  // the channel is asked once a run
    host().Launch();
    StartToMain();
    Wait(3.5f);
    eng::Object* ui_root = rt().Find("UI Root");
    ASSERT_NE(ui_root, nullptr);
    eng::Object* parents = ui_root->FindChild("button_parents");
    eng::Object* age_tip = ui_root->FindChild("agetip");
    ASSERT_TRUE(parents && age_tip);
    EXPECT_EQ(parents->ActiveSelf(), row.parents);
    EXPECT_EQ(age_tip->ActiveSelf(), row.ageTip);
    auto* menu = rt().FindComponent<PopupMenu>();
    ASSERT_NE(menu, nullptr);
    menu->OnOpenPopupMenu();
    EXPECT_FALSE(parents->ActiveSelf()) << "hidden while the menu is open";
    menu->OnClosePopupMenu();
    EXPECT_EQ(parents->ActiveSelf(), row.parents);
  }
}

// The game's content with a home that lacks the date box, the guide and the second heart slot.
class BrokenHomeContent {
 public:
  BrokenHomeContent() {
    namespace fs = std::filesystem;
    const fs::path content = tiara::source_tree::kContentDir;
    fs::copy(content, folder_.Path(), fs::copy_options::recursive);
    nlohmann::json scene = nlohmann::json::parse(std::ifstream(content / "scenes/Main.scene.json"));
    for (auto& root : scene["objects"]) {
      if (root.value("name", "") == "Carousel")
        for (auto& entry : root["children"])
          if (entry["name"] == "Entry_3") entry["children"].erase(1);  // the date box
      if (root.value("template", "") == "UI/Base/Prefabs/UIRoot") root["children"].erase(0);  // the guide
      if (root.value("name", "") == "Art")
        for (auto& part : root["children"])
          if (part["name"] == "HeartSlots") part["children"].erase(1);
      if (root.value("name", "") == "PBase") {
        auto& home = root["components"][0];
        home["box"] = nullptr;
        home["guide"] = nullptr;
        home["heartList"][1] = nullptr;
      }
    }
    std::ofstream(folder_.Path() / "scenes/Main.scene.json") << scene.dump();
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  eng::testing::TempFolder folder_;
};

class BrokenHomeTest : public ::testing::Test, public BrokenHomeContent, public game_testing::GameHarness {
 protected:
  BrokenHomeTest() : GameHarness(Path()) {}
  std::string DumpLog() {
    std::string out;
    Traced().Visit(0, [&](std::size_t, const nlohmann::json& e) {
      if (e["kind"] == "log") out += e["text"].get<std::string>() + "\n";
      return true;
    });
    return out;
  }
};

TEST_F(BrokenHomeTest, AHomeWithoutTheDateBoxGuideOrASlotSaysWhatIsMissingAndStillLeadsEverywhere) {
  ASSERT_TRUE(ReachScene("Main", 5.0f));
  EXPECT_TRUE(Logged("MainScene: the scene \"Main\" has no date box (box)"));
  EXPECT_TRUE(Logged("MainScene: the scene \"Main\" has no heart slot 1"));
  EXPECT_TRUE(Logged("MainScene: the scene \"Main\" has no guide"));
  Wait(3.5f);  // the sweep passes the date entry without a box
  const std::vector<std::pair<int, std::string>> choices = {{0, "P001"}, {1, "P002"}, {2, "P003"}, {5, "P005"},
                                                              {6, "P004"}};
  for (const auto& [entry, scene] : choices) {
    SCOPED_TRACE(scene);
    auto* home = dynamic_cast<MainScene*>(PBase::Instance());
    ASSERT_NE(home, nullptr);
    home->scroll->clickEvent(entry);
    ASSERT_TRUE(ReachScene(scene, 8.0f)) << DumpLog();
    GameProgressData::Instance().SaveRewardHeart(2);  // hearts fly past the missing slot
    Goto("Main");
    ASSERT_TRUE(ReachScene("Main"));
    Wait(3.0f);
  }
  auto* home = dynamic_cast<MainScene*>(PBase::Instance());
  home->scroll->clickEvent(3);  // a date at random, without the box
  ASSERT_TRUE(RunUntil([&] {
    const std::string s = ActiveScene();
    return (s == "DanceScene" || s == "EatScene" || s == "PhotoScene") && !LoadingScene::IsLoading();
  }, 6.0f));
}

}  // namespace

namespace {

TEST_F(HomeSceneTest, TheTitleMovieFillsAWideScreenAndMarksItselfShown) {
  rt().Service<eng::Screen>().SetSize(1920, 1080);
  Goto("TitleCg");
  ASSERT_TRUE(ReachScene("TitleCg"));
  EXPECT_EQ(GamePrefs().GetInt("CG_Showed"), 1);
  const Vec3 scale = rt().Find("TV")->GetTransform().LocalScale();
  EXPECT_NEAR(scale.x, 3.556f, 1e-3f);
  EXPECT_NEAR(scale.y, 2.133f, 1e-3f);
  EXPECT_EQ(scale.z, 1.0f);
  const std::size_t mark = Mark();
  Goto("Main");  // the first run after installing: no interstitial on leaving
  ASSERT_TRUE(ReachScene("Main"));
  const std::vector<int> codes = NativeCodes(mark);
  EXPECT_EQ(std::count(codes.begin(), codes.end(), 31), 0);
}

}  // namespace
