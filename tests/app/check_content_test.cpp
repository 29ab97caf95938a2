// The fixed paths of the code are checked against the content like every reference in it.

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "app/check_content_command.h"
#include "app/game_setup.h"
#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/res/resources.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "framework/data/fixed_resources.h"
#include "tests/source_tree.h"

namespace tiara {
namespace {

std::vector<eng::ContentFault> Check(const std::filesystem::path& content, std::vector<std::string>& notes) {
  eng::Runtime rt;
  eng::testing::LogCapture log(rt.GetLog());
  RegisterAllTypes(rt.Types());
  tiara::InstallGame(rt);
  eng::Resources::Of(rt).SetRoot(content);
  return CheckFixedResources(content, rt, notes);
}

TEST(CheckFixedResources, TheGamesContentHoldsEveryRequiredOne) {
  std::vector<std::string> notes;
  EXPECT_EQ(Check(tiara::source_tree::kContentDir, notes), std::vector<eng::ContentFault>{});
}

TEST(CheckFixedResources, AContentWithoutThemNamesEachAndAFirstSceneThatIsNotThere) {
  eng::testing::TempFolder content;
  std::filesystem::create_directories(content / "scenes");
  std::ofstream(content / "TiaraApp.settings.json") << R"({"values": {"firstScene": "Nowhere"}})";
  std::ofstream(content / "scenes" / "Main.scene.json") << R"({"objects": []})";
  std::vector<std::string> notes;
  const auto faults = Check(content.Path(), notes);
  auto faulted = [&](std::string_view file) {
    return std::any_of(faults.begin(), faults.end(), [&](const eng::ContentFault& f) { return f.file == file; });
  };
  EXPECT_TRUE(faulted(fixed_resources::kSnapshotPopup));
  EXPECT_TRUE(faulted(fixed_resources::kLoadingScene));
  EXPECT_FALSE(faulted(fixed_resources::kFallbackScene));  // Main is there
  EXPECT_FALSE(faulted(fixed_resources::kAppSettings));
  EXPECT_TRUE(faulted("TiaraApp.settings.json"));
  EXPECT_FALSE(faulted(fixed_resources::kPopupMenu)) << "optional: a note, not a fault";
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0].rfind(fixed_resources::kPopupMenu, 0), 0u);
  std::size_t required = 0;
  for (const auto& r : FixedResources()) required += r.optional ? 0 : 1;
  EXPECT_EQ(faults.size(), required - 2 + 1);  // all but the settings and Main, plus the first scene
}

}  // namespace
}  // namespace tiara
