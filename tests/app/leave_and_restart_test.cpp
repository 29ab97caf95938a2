// Every play scene left as a child leaves it, and every scene killed at a random moment: the
// back key and the back button lead home with what the scene saved kept across a relaunch, and
// a kill anywhere in a scene's scenario relaunches into "Main" with nothing lost that had been
// saved before it.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/scenario_runner.h"
#include "app/scenario_script.h"
#include "engine/platform/preferences.h"
#include "tests/app/game_fixture.h"

namespace {

using game_testing::GameHarness;
using nlohmann::json;

// Runs script text on the harness's game; the runner's messages are collected.
struct Played {
  int status = 0;
  std::string messages;
};

Played Play(GameHarness& game, const std::string& text) {
  tiara::ScriptError error;
  auto script = tiara::ParseScript(text, error);
  if (!script) return {2, error.Text()};
  Played played;
  tiara::ScenarioRunner runner(game.host(), game.trace(), [&](const std::string& line) { played.messages += line + "\n"; });
  runner.SkipShots();
  played.status = runner.Run(*script);
  return played;
}

// --- the back key and the back button ---

struct Leaving {
  const char* scene;
  const char* play;    // what the child does there before leaving (script lines)
  const char* checks;  // after the relaunch (script lines)
};

// A look saved before the scene, which leaving it must not touch, and the scene's own saves.
constexpr const char* kSavedBefore =
    "set-pref [Role1001_DressCrown] = Crown_02\n"
    "set-pref [Role1002_DressCoat] = Coat02\n";
constexpr const char* kBeforeKept =
    "expect pref [Role1001_DressCrown] = Crown_02 saved\n"
    "expect pref [Role1002_DressCoat] = Coat02 saved\n";

const Leaving kLeavings[] = {
    {"P001",
     "tap \"UI Root/MakeUpScrollContainer/Types/Tab_Brow/Off\"\nwait 2\n"
     "tap \"UI Root/MakeUpScrollContainer/Pages/Page_Brow/Brow_01/Icon\"\nwait 1.5\n"
     "tap \"UI Root/MakeUpScrollContainer/Types/Tab_Lipstick/Off\"\nwait 2\ndrag-at 900 524 to 480 134 2\nwait 0.5\n",
     "expect pref [Role1001_DressBrow] = Brow_01 saved\nexpect pref [Role1001_DressLipstick] = Lipstick_01 saved\n"
     "expect file lipstick.png\n"},
    {"P002", "tap \"UI Root/DressUpScrollContainer/Pages/Page_Dress/Dress_03/Icon\"\nwait 1\n",
     "expect pref [Role1001_DressDress] = Dress_03 saved\n"},
    {"P003",
     "tap \"UI Root/FingernailContainer/Types/Tab_Ring/Off\"\nwait 2\n"
     "press \"UI Root/FingernailContainer/Pages/Page_Ring/ring01/Icon\"\nmove-at 235 83 0.5\nwait 0.4\n"
     "move-at 236 83 0.1\nrelease\nwait 0.5\n"
     "tap \"UI Root/FingernailContainer/Types/Tab_Polish/Off\"\nwait 2\n"
     "press \"UI Root/FingernailContainer/Pages/Page_Polish/polish01/Icon\"\nmove-at 260 317 0.4\nmove-at 375 505 0.4\n"
     "move-at 376 505 0.1\nwait 0.3\nrelease\nwait 0.5\n",
     "expect pref [Role1001_HandsRing0] = Entities/Character/Prefab/ring_01 saved\nexpect file Fingernail0.png\n"},
    {"P005",
     "press \"UI Root/Screen_Bottom/TrayContainer_0/ControlRoot/shampoo\"\n"
     "move \"Art/prince/hair/hair_01/hair_Collider\" 0.5\nsweep \"Art/prince/hair/hair_01/hair_Collider\" 2\nrelease\nwait 1\n",
     ""},
    {"P004", "tap \"UI Root/PrinceScrollContainer/Pages/Page_Hair_M/Hair_M04/Icon\"\nwait 1\n",
     "expect pref [Role1002_DressHair_M] = Hair_M04 saved\n"},
    {"EatScene", "until-active \"Art/TalkBox/TalkItem_0\" 10\nwait 1.6\n",
     "expect pref CollectHeart = 0 saved\n"},  // a date spends the hearts
    {"DanceScene", "wait 1\ntap \"UI Root/Screen_Right/DanceScrollLayer/Lists/ItemsList/Dance_03/Icon\"\nwait 1\n",
     "expect no-file SavedVideo0.xml\nexpect pref CollectHeart = 0 saved\n"},
    {"PhotoScene",
     "tap \"UI Root/Screen_TopLeft/GameMenu/Photo\"\nwait 1.5\ntap \"UI Root/Snapshot/SnapshotBg/ButtonSave\"\nwait 1\n"
     "tap //Ok\nwait 1\ntap \"UI Root/Snapshot/SnapshotBg/ButtonClose\"\nwait 1\n",
     "expect pref SavedPhoto = 1 saved\nexpect file SavedPhoto0.png\n"},
};

class LeaveTest : public ::testing::TestWithParam<std::tuple<Leaving, const char*>> {};

TEST_P(LeaveTest, LeadsHomeAndTheSavesOutliveARelaunch) {
  const auto& [row, how] = GetParam();
  GameHarness game;
  const std::string scene = row.scene;
  const std::string script = "until-scene Main 5\n" + std::string(kSavedBefore) + "set-pref CollectHeart = 3\ngoto " + scene +
                             "\nuntil-scene " + scene + " 6\nwait 3.5\n" + row.play + "time-scale 0.5\n" + how +
                             "\nuntil-scene Main 6\nwait 0.5\n" +
                             // the dance page sets the time scale back before it leaves; the others keep it
                             "expect time-scale " + (scene == "DanceScene" && std::string(how) == "key back" ? "1" : "0.5") +
                             "\ntime-scale 1\nrestart\nuntil-scene Main 6\n" + kBeforeKept + row.checks;
  const Played played = Play(game, script);
  EXPECT_EQ(played.status, 0) << scene << " by " << how << ":\n" << played.messages;
}

std::string LeaveName(const ::testing::TestParamInfo<LeaveTest::ParamType>& info) {
  return std::string(std::get<0>(info.param).scene) + (std::string(std::get<1>(info.param)) == "key back" ? "_BackKey" : "_BackButton");
}

INSTANTIATE_TEST_SUITE_P(EveryPlayScene, LeaveTest,
                         ::testing::Combine(::testing::ValuesIn(kLeavings),
                                            ::testing::Values("key back", "tap \"UI Root/Screen_TopLeft/GameMenu/Goback\"")),
                         LeaveName);

// --- a kill at a random moment ---

// The scene's scenario up to its own relaunch checks.
std::vector<tiara::ScriptCommand> ScenarioHead(const std::string& name) {
  // The scenarios lie beside the content folder in the source tree.
  std::ifstream in(std::filesystem::path(tiara::source_tree::kContentDir).parent_path() / "tests/scenarios" / (name + ".tiara"));
  std::stringstream text;
  text << in.rdbuf();
  tiara::ScriptError error;
  auto script = tiara::ParseScript(text.str(), error);
  EXPECT_TRUE(script) << name << ": " << error.Text();
  std::vector<tiara::ScriptCommand> head;
  if (!script) return head;
  for (const auto& c : script->commands) {
    if (c.name == "restart") break;
    head.push_back(c);
  }
  return head;
}

// The files of the data folder but the preference store's, with their bytes.
std::map<std::string, std::string> DataFiles(const std::filesystem::path& data) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
    const std::string name = std::filesystem::relative(entry.path(), data).string();
    if (!entry.is_regular_file() || name.starts_with(eng::Preferences::kFileName)) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    files[name] = bytes.str();
  }
  return files;
}

// Keys a start rewrites by design: the hearts earned before a quit are taken into the collected
// ones (their sum is checked), the first-start and install marks, the ad and promotion state.
bool RewrittenAtStart(const std::string& key) {
  return key == "RewardHeart" || key == "CollectHeart" || key == "FirstTime" || key == "isFirstRunAfterInstall2" ||
         key == "IsNewVenkoAndroidNativeVersion" || key.starts_with("more_game") || key.starts_with("MORE_GAME");
}

class RestartTest : public ::testing::TestWithParam<std::tuple<const char*, int>> {};

TEST_P(RestartTest, RelaunchesHomeWithEverySaveKept) {
  const auto& [scenario, seed] = GetParam();
  const std::vector<tiara::ScriptCommand> head = ScenarioHead(scenario);
  ASSERT_FALSE(head.empty());
  std::mt19937 random(static_cast<unsigned>(seed) * 2654435761u + static_cast<unsigned>(std::string(scenario).size()));
  const std::size_t stop = std::uniform_int_distribution<std::size_t>(1, head.size())(random);
  const int frames = std::uniform_int_distribution<int>(0, 59)(random);

  GameHarness game;
  std::map<std::string, json> saved;  // every key's last saved value (null: deleted)
  game.trace().SetEcho([&](const json& e) {
    if (e.value("kind", "") == "pref" && e.value("saved", false)) saved[e["key"]] = e.contains("value") ? e["value"] : json();
  });
  tiara::Script played{{head.begin(), head.begin() + static_cast<std::ptrdiff_t>(stop)}};
  played.commands.push_back({0, "frames", {std::to_string(frames)}});
  std::string moment;
  for (std::size_t i = 0; i < stop; ++i) moment = "line " + std::to_string(head[i].line) + " (" + head[i].name + ")";
  {
    tiara::ScenarioRunner runner(game.host(), game.trace(), [](const std::string&) {});
    runner.SkipShots();
    runner.Run(played);  // its expectations may not hold this far: only the kill matters here
  }
  SCOPED_TRACE(std::string(scenario) + " killed after " + moment + " and " + std::to_string(frames) + " frames");
  const auto files = DataFiles(game.data());
  const std::map<std::string, json> before = saved;
  auto saved_int = [&](const char* key) { return before.contains(key) ? before.at(key).get<int>() : 0; };
  const int saved_hearts = saved_int("CollectHeart") + saved_int("RewardHeart");

  game.host().Kill();
  game.trace().SetEcho({});
  game.host().Launch();
  const Played relaunch = Play(game, "until-scene Main 10\nwait 0.5\n");
  ASSERT_EQ(relaunch.status, 0) << relaunch.messages;

  auto& after = *game.rt().GetServices().Find<eng::Preferences>();
  for (const auto& [key, value] : before) {
    if (RewrittenAtStart(key)) continue;
    const auto now = after.SavedValue(key);
    if (value.is_null()) {
      EXPECT_FALSE(now) << key << " was deleted";
    } else if (value.is_number_integer()) {
      EXPECT_EQ(after.GetInt(key, -12345), value.get<int>()) << key;
    } else if (value.is_number()) {
      EXPECT_FLOAT_EQ(after.GetFloat(key, -12345.0f), value.get<float>()) << key;
    } else {
      EXPECT_EQ(after.GetString(key, "(missing)"), value.get<std::string>()) << key;
    }
  }
  EXPECT_EQ(after.GetInt("CollectHeart") + after.GetInt("RewardHeart"), saved_hearts) << "the hearts saved";
  const auto files_after = DataFiles(game.data());
  for (const auto& [name, bytes] : files) {
    const auto it = files_after.find(name);
    ASSERT_NE(it, files_after.end()) << name << " is gone";
    EXPECT_EQ(it->second.size(), bytes.size()) << name;
    EXPECT_TRUE(it->second == bytes) << name << " changed";
  }
}

constexpr const char* kScenarios[] = {"home_first_start", "title_movie", "face_makeup", "dress_up",  "nail_art",
                                      "spa",              "prince_dress_up", "eat_date", "dance_date", "photo_date"};

INSTANTIATE_TEST_SUITE_P(TenSeeds, RestartTest, ::testing::Combine(::testing::ValuesIn(kScenarios), ::testing::Range(1, 11)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_seed" + std::to_string(std::get<1>(info.param));
                         });

}  // namespace
