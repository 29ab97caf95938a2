// The scenario runner against a small scene of its own: taps reach buttons, expectations
// report what they found, and a relaunch keeps only what was saved.

#include <fstream>

#include <gtest/gtest.h>

#include <functional>

#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "engine/platform/preferences.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_label.h"
#include "tests/source_tree.h"

namespace tiara {
namespace {

class ClickCounter : public eng::Component {
  ENG_COMPONENT(ClickCounter, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<ClickCounter>& b) { b.Method("Count", &ClickCounter::Count); }
  void Count() {
    ++clicks;
    if (auto* title = GetRuntime().Find("UI Root/Title"))
      title->GetComponent<eng::UiLabel>()->SetText("clicked " + std::to_string(clicks));
    GetRuntime().GetServices().Find<eng::Preferences>()->SetInt("clicks", clicks);
    if (clicks == 2) GetRuntime().GetServices().Find<eng::Preferences>()->Save();
  }
  int clicks = 0;
};

struct RunResult {
  int status;
  std::vector<std::string> output;
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  RunResult Run(const std::string& text, const std::function<void(ScenarioRunner&)>& configure = {}) {
    ScriptError error;
    auto script = ParseScript(text, error);
    EXPECT_TRUE(script) << error.Text();
    HostOptions options;
    options.content_dir = std::string(tiara::source_tree::kFixturesDir) + "/app_content";
    options.data_dir = data.Path();
    options.setup = [](eng::Runtime& rt) { rt.Types().Add<ClickCounter>(); };
    Trace trace;
    GameHost host(options, trace);
    host.Launch();
    RunResult result;
    ScenarioRunner runner(host, trace, [&](const std::string& line) { result.output.push_back(line); });
    if (configure) configure(runner);
    result.status = runner.Run(*script);
    return result;
  }
  eng::testing::TempFolder data;
};

TEST_F(ScenarioRunnerTest, TapsReachButtonsAndLabelsShowTheResult) {
  RunResult r = Run(
      "until-scene Menu 2\n"
      "tap \"UI Root/PlayButton\"\n"
      "expect label \"UI Root/Title\" \"clicked 1\"\n"
      "tap-at 10 10\n"  // nothing there
      "tap //PlayButton\n"
      "expect label \"UI Root/Title\" \"clicked 2\"\n"
      "expect pref clicks = 2\n"
      "expect active \"UI Root/PlayButton\"\n"
      "expect missing \"UI Root/Nothing\"\n");
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
}

TEST_F(ScenarioRunnerTest, AFailedExpectationNamesItsLineAndWhatWasFound) {
  RunResult r = Run(
      "until-scene Menu 2\n"
      "expect scene Elsewhere\n"
      "expect label \"UI Root/Title\" \"hello\"\n"
      "tap \"UI Root/Missing\"\n"
      "wait 1\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.output.size(), 3u);
  EXPECT_EQ(r.output[0], "line 2: expect scene failed: expected the scene Elsewhere, found \"Menu\"");
  EXPECT_EQ(r.output[1], "line 3: expect label failed: expected UI Root/Title to show \"hello\", found \"\"");
  EXPECT_EQ(r.output[2], "line 4: tap: no object at UI Root/Missing");  // and the run stops there
}

TEST_F(ScenarioRunnerTest, APointOffTheScreenIsABadScriptNamingItsLine) {
  RunResult r = Run(
      "until-scene Menu 2\n"
      "tap-at 10 10\n"
      "drag-at 10 10 to 10 5000\n"
      "wait 1\n");
  EXPECT_EQ(r.status, ScenarioRunner::kBadScript);
  ASSERT_EQ(r.output.size(), 1u);
  EXPECT_EQ(r.output[0], "line 3: drag-at: the point 10 5000 is off the screen (1024 x 768 pixels)");
}

TEST_F(ScenarioRunnerTest, AStoreMovedAsideAtLaunchIsInTheTrace) {
  {
    std::ofstream garbage(data / std::string(eng::Preferences::kFileName), std::ios::binary);
    garbage << std::string(5000, 'x');
  }
  RunResult r = Run("frames 1\nexpect log \"moved aside\"\n");
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
}

TEST_F(ScenarioRunnerTest, ARestartKeepsOnlyWhatWasSaved) {
  RunResult r = Run(
      "until-scene Menu 2\n"
      "tap \"UI Root/PlayButton\"\n"
      "tap \"UI Root/PlayButton\"\n"
      "tap \"UI Root/PlayButton\"\n"  // the third click is written but not saved
      "restart\n"
      "until-scene Menu 2\n"
      "expect pref clicks = 2\n"
      "expect label \"UI Root/Title\" \"\"\n");
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
}

}  // namespace
}  // namespace tiara

namespace tiara {
namespace {

TEST_F(ScenarioRunnerTest, AShotWritesWhatTheScreenShows) {
  eng::testing::TempFolder shots;
  auto into_shots = [&](ScenarioRunner& runner) { runner.SetShotsFolder(shots.Path()); };
  RunResult r = Run("until-scene Menu 2\ntap \"UI Root/PlayButton\"\nshot menu/after-tap.png\n", into_shots);
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
  EXPECT_TRUE(std::filesystem::is_regular_file(shots / "menu/after-tap.png"));
  EXPECT_EQ(Run("shot ../outside.png\n", into_shots).status, 1);
}

TEST_F(ScenarioRunnerTest, WithoutAShotsFolderShotsWriteNothingAndSaySoOnce) {
  RunResult r = Run("until-scene Menu 2\nshot one.png\nshot two.png\n",
                    [](ScenarioRunner& runner) { runner.SkipShots(); });
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.output.size(), 1u);
  EXPECT_NE(r.output[0].find("--shots"), std::string::npos) << r.output[0];
  EXPECT_FALSE(std::filesystem::exists("one.png"));
  EXPECT_FALSE(std::filesystem::exists(data / "one.png"));
}

}  // namespace
}  // namespace tiara
