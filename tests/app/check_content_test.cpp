// The fixed paths of the code are checked against the content like every reference in it.

#include <algorithm>
#include <fstream>

#include <gtest/gtest.h>

#include "app/check_content_command.h"
#include "app/content_report.h"
#include "app/game_setup.h"
#include "app/register_types.h"
#include "engine/core/runtime.h"
#include "engine/res/resources.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"
#include "catalogue/sound_template.h"
#include "framework/data/fixed_resources.h"
#include "scenes/scene_animators.h"
#include "tests/source_tree.h"

namespace tiara {
namespace {

// Checks content folders against what the code needs from them: the fixed resource paths, the
// clips of the sound table and the controllers the scenes drive. Check and Report each build a
// fresh runtime, register the types, install the game and then point the resources at the folder
// under test, so tests share no runtime. The game's real content must come out without faults,
// while sparse temporary folders show how each kind of gap is reported.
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
  // The settings file is present, but its first scene does not exist, so the fault comes from the
  // value inside it and not from a missing file.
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
  // The bad first scene is reported under the settings file's full name. That differs from the
  // string in kAppSettings, so this and the check above can both hold.
  EXPECT_TRUE(faulted("TiaraApp.settings.json"));
  EXPECT_FALSE(faulted(fixed_resources::kPopupMenu)) << "optional: a note, not a fault";
  ASSERT_EQ(notes.size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this tests that the note
  // begins with the path.
  EXPECT_EQ(notes[0].rfind(fixed_resources::kPopupMenu, 0), 0u);
  // The total is counted from the table, so adding a required resource does not upset the
  // expectation. With 10 required ones, 8 would be missing and the first scene would add one,
  // giving 9 faults.
  std::size_t required = 0;
  for (const auto& r : FixedResources()) required += r.optional ? 0 : 1;
  EXPECT_EQ(faults.size(), required - 2 + 1);  // all but the settings and Main, plus the first scene
}

// The sound table's clips and the scenes' animators, as the command reports them.
struct Reports {
  std::vector<eng::ContentFault> faults;
  // Sound lines come first, then the animator lines, as both reports append to this list.
  std::vector<std::string> lines;
};

Reports Report(const std::filesystem::path& content) {
  eng::Runtime rt;
  eng::testing::LogCapture log(rt.GetLog());
  RegisterAllTypes(rt.Types());
  tiara::InstallGame(rt);
  eng::Resources::Of(rt).SetRoot(content);
  Reports r;
  r.faults = ReportSoundTable(rt, r.lines);
  for (auto& f : ReportSceneAnimators(rt, r.lines)) r.faults.push_back(std::move(f));
  return r;
}

bool HasLine(const Reports& r, std::string_view line) {
  // The whole line has to match, including the spacing and the printed lengths.
  return std::find(r.lines.begin(), r.lines.end(), line) != r.lines.end();
}

TEST(ContentReport, TheGamesContentHasEverySoundRowsClipsAndEverySceneAnimator) {
  const Reports r = Report(tiara::source_tree::kContentDir);
  EXPECT_EQ(r.faults, std::vector<eng::ContentFault>{});
  // There is one line per sound row and one per animator, however many clips a row plays: Home:007
  // below lists two on a single line.
  EXPECT_EQ(r.lines.size(), SoundTemplate::Dic().size() + SceneAnimators().size());
  EXPECT_TRUE(HasLine(r, "sound Common:button: Audio/button 0.3 s"));
  EXPECT_TRUE(HasLine(r, "sound Home:007: Audio/prince_011 1.6 s Audio/prince_013 1.6 s"));
  EXPECT_TRUE(HasLine(r, "animator Anim/NailArt/Hand (the nail-art hand): parameters HandState (int); Base Layer: "
                         "aniIdle 2 s, aniTouch01 1.2 s, aniTouch02 1.2 s, aniEnter 1.5 s"));
}

TEST(ContentReport, AMissingClipOrAnimatorPieceIsAFaultNamingWhatNeedsIt) {
  eng::testing::TempFolder content;
  std::filesystem::create_directories(content / "Audio");
  std::filesystem::create_directories(content / "Anim" / "NailArt");
  // This is the only clip in the folder, and its length of 0.25 is what the report prints for the
  // button row.
  std::ofstream(content / "Audio" / "button.audio.json") << R"({"length": 0.25})";
  // The hand's parameter of the wrong type and its idle state missing.
  std::ofstream(content / "Anim" / "NailArt" / "Hand.controller.json")
      << R"({"parameters": [{"name": "HandState", "type": "bool"}],
             "layers": [{"name": "Base Layer", "states": [{"name": "aniWave", "length": 1}]}]})";
  const Reports r = Report(content.Path());
  auto fault = [&](std::string_view file, std::string_view message) {
    // The whole fault is compared, with its middle field empty, so the message must match word for
    // word.
    return std::find(r.faults.begin(), r.faults.end(), eng::ContentFault{std::string(file), "", std::string(message)}) !=
           r.faults.end();
  };
  EXPECT_FALSE(fault("Audio/button", "the sound table's row \"Common:button\" plays this clip, and the content has none"));
  EXPECT_TRUE(HasLine(r, "sound Common:button: Audio/button 0.25 s"));
  EXPECT_TRUE(fault("Audio/close", "the sound table's row \"Common:close\" plays this clip, and the content has none"));
  // A row whose clip is missing still gets its line, marked as such, besides the fault.
  EXPECT_TRUE(HasLine(r, "sound Common:close: Audio/close (missing)"));
  // The controller exists but has the wrong contents, so its faults name the file with its suffix.
  // The wrong parameter type and the missing state are reported separately, so the first does not
  // hide the second.
  EXPECT_TRUE(fault("Anim/NailArt/Hand.controller.json",
                    "the parameter \"HandState\" is not of type int (the nail-art hand)"));
  EXPECT_TRUE(fault("Anim/NailArt/Hand.controller.json",
                    "no state \"aniIdle\" in the layer \"Base Layer\" (the nail-art hand)"));
  // A controller that is missing altogether is named by its bare path, without the suffix.
  EXPECT_TRUE(fault("Anim/Spa/Prince", "the scenes drive this controller for the spa prince, and the content has none"));
  EXPECT_TRUE(HasLine(r, "animator Anim/Spa/Prince (missing)"));
}

}  // namespace
}  // namespace tiara
