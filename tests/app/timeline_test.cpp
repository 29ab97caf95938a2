/*
 * Feeds made-up play events to the two readers of a trace and compares the text they give back.
 * Small helpers build the events as JSON and the script's commands; Printed runs a Timeline into a
 * temporary file and reads its lines again, so the tests see what a person would read. The
 * timeline folds, joins or drops events as they come, so the order in which a test feeds them is
 * part of what it checks. The play summary instead takes a whole play's events and then adds what
 * lies in the data folder.
 */
#include "app/timeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/play_summary.h"
#include "engine/testing/temp_folder.h"

namespace tiara {
namespace {

using nlohmann::json;

// Polls differ in nothing but their time, which is what lets the timeline fold them. The answer is
// what it prints after the arrow.
json Poll(double t) { return {{"t", t}, {"kind", "native"}, {"dir", "out"}, {"code", 57}, {"param", ""}, {"answer", "N"}}; }
json Log(double t, const std::string& text) { return {{"t", t}, {"kind", "log"}, {"level", "info"}, {"text", text}}; }
json Scene(double t, const std::string& event, const std::string& name) {
  return {{"t", t}, {"kind", "scene"}, {"event", event}, {"name", name}};
}
json Pref(double t, const std::string& key, json value, bool saved) {
  return {{"t", t}, {"kind", "pref"}, {"key", key}, {"value", std::move(value)}, {"saved", saved}};
}
ScriptCommand Command(const std::string& name, std::vector<std::string> args = {}) { return {1, name, std::move(args)}; }

// The timeline's lines without their time column.
struct Printed {
  // Declared ahead of the timeline because members are initialised in order, and the timeline is
  // handed this file.
  std::FILE* file = std::tmpfile();
  Timeline timeline{file};
  ~Printed() { std::fclose(file); }
  // Flushing first brings out what the timeline still keeps back, such as a fold's count. Each
  // line must fit the buffer with its newline, or it would be read as two.
  std::vector<std::string> Lines() {
    timeline.Flush();
    std::rewind(file);
    std::vector<std::string> lines;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, file)) {
      std::string line(buffer);
      line.pop_back();
      // A line shorter than the time column would make substr throw, so a broken layout cannot
      // pass unnoticed.
      lines.push_back(line.substr(12));  // "   12.34s  " and the space after it
    }
    return lines;
  }
};

TEST(Timeline, FoldsPollsAndRepeatsButShowsTheAnswersToEachAction) {
  Printed p;
  p.timeline.Event(Poll(1.0));
  p.timeline.Event(Poll(1.25));
  // A wait leaves no line of its own.
  p.timeline.Command(Command("wait", {"1"}), 1.3);
  p.timeline.Event(Poll(1.5));
  p.timeline.Event(Log(1.5, "HairBubbleCount = 0.5"));
  p.timeline.Event(Log(1.6, "HairBubbleCount = 1.75"));  // the same line but for its numbers
  p.timeline.Command(Command("tap", {"UI Root/Next Button"}), 2.0);
  p.timeline.Event(Log(2.0, "HairBubbleCount = 0.5"));  // after an action: shown again
  p.timeline.Event(Poll(2.0));                         // a poll stays folded
  // A scene request closes the folds: the counts gathered so far are printed ahead of it. The
  // polls at 1.25, 1.5 and 2.0 make "3 more", for the one at 1.0 was printed in full.
  p.timeline.Event(Scene(2.5, "requested", "P002"));
  p.timeline.Event(Scene(2.5, "unloaded", "Main"));  // the loading scene and an unload are the trace's
  p.timeline.Event(Scene(2.5, "loaded", "LoadingScene"));
  p.timeline.Event(Poll(2.75));  // a new scene shows it once again
  // The folded log line keeps the text of its first showing, 0.5 and not 1.75. Its count covers
  // the one at 1.60 alone, since the one at 2.0 was printed after the tap.
  EXPECT_EQ(p.Lines(), (std::vector<std::string>{
                           "game   native call 57 -> N",
                           "game   HairBubbleCount = 0.5",
                           "child  tap \"UI Root/Next Button\"",
                           "game   HairBubbleCount = 0.5",
                           "game   HairBubbleCount = 0.5  [1 more from 1.60s to 1.60s]",
                           "game   native call 57 -> N  [3 more from 1.25s to 2.00s]",
                           "game   requested P002",
                           "game   native call 57 -> N",
                       }));
}

TEST(Timeline, JoinsAWriteWithItsSaveAndCountsTheFingersMoves) {
  Printed p;
  // A write and the save that follows with the same key and value become one line, marked as
  // saved.
  p.timeline.Event(Pref(1, "FirstTime", 0, false));
  p.timeline.Event(Pref(1, "FirstTime", 0, true));
  p.timeline.Event(Pref(1, "RewardHeart", 1, false));
  p.timeline.Event(Pref(1, "RewardHeart", 2, true));  // another value: two lines
  // With no answer in the event, the line ends at the code and has no arrow.
  p.timeline.Event({{"t", 1}, {"kind", "native"}, {"dir", "out"}, {"code", 13}, {"param", ""}});
  p.timeline.Event(Log(1, "android_callaction_void: 13, param:"));  // the host's echo of the call
  p.timeline.Command(Command("press", {"tool"}), 2);
  // Moves of either sort are not printed when they come; they are counted, and the release tells
  // the number. The count starts afresh for the next press, whose release therefore has no note.
  p.timeline.Command(Command("move-at", {"1", "2"}), 2);
  p.timeline.Command(Command("sweep", {"hair"}), 2);
  p.timeline.Command(Command("release"), 3);
  p.timeline.Command(Command("press", {"tool"}), 3);
  p.timeline.Command(Command("release"), 3);  // no move this time
  // A picture is the demo's doing, not the child's, so it stands under another name.
  p.timeline.Command(Command("shot", {"a.png"}), 3);
  EXPECT_EQ(p.Lines(), (std::vector<std::string>{
                           "game   pref FirstTime = 0 (saved)",
                           "game   pref RewardHeart = 1",
                           "game   pref RewardHeart = 2 (saved)",
                           "game   native call 13",
                           "child  press tool",
                           "child  release (after 2 moves of the finger)",
                           "child  press tool",
                           "child  release",
                           "demo   picture a.png",
                       }));
}

TEST(PlaySummary, TellsScenesLooksHeartsFilesAndTime) {
  eng::testing::TempFolder data;
  // The unnamed stream closes at the end of the statement, so the file is complete before the
  // summary looks at the folder.
  std::ofstream(data.Path() / "SavedPhoto0.png") << "x";
  std::filesystem::create_directories(data.Path() / "SavedDress0");
  std::ofstream(data.Path() / "SavedDress0" / "role.plist") << "x";
  PlaySummary summary;
  const json events[] = {
      Scene(0, "loaded", "Main"),
      Scene(1, "loaded", "LoadingScene"),
      Scene(2, "loaded", "P001"),
      Pref(3, "[Role1001_DressBrow]", "Brow_04", true),
      Pref(3, "[Role1001_DressEyes]", "", true),  // nothing worn there
      Pref(3, "[Role1001_HandsRing2]", "Entities/Character/Prefab/ring_02", true),
      Pref(3, "[Role1002_DressHair_M]", "Coat-less", true),
      Pref(4, "RewardHeart", 1, true),
      Pref(5, "RewardHeart", 3, true),
      Pref(6, "RewardHeart", 0, true),  // taken home: earned stays
      Pref(6, "CollectHeart", 3, true),
      Scene(8, "loaded", "Main"),
      {{"t", 10}, {"kind", "expect"}, {"ok", false}},
      Scene(0, "loaded", "Main"),  // a relaunch: its clock starts again
      Pref(4, "RewardHeart", 1, true),
  };
  // Order matters: the time falling from 10 back to 0 is what shows the relaunch.
  for (const json& e : events) summary.Event(e);
  // The first run ends at 10 s and the second at 4 s, which makes 14.
  EXPECT_DOUBLE_EQ(summary.PlayedSeconds(), 14.0);
  // Hearts earned add up the rises of RewardHeart: 0 to 1, 1 to 3, and 0 to 1 after the relaunch
  // make 4, while the fall to 0 takes nothing away. Its last value, 1, is what has still to fly
  // home. LoadingScene is not listed, a ring is named by the last part of its path, and 14 s in
  // 0.5 s of real time is 28x.
  EXPECT_EQ(summary.Lines(data.Path(), 0.5),
            (std::vector<std::string>{
                std::string(92, '-'),
                "scenes      Main x3, P001",
                "princess    Brow_04, ring_02 on nail 2",
                "prince      Hair_M Coat-less",
                "hearts      4 earned, 3 held, 1 still to fly home",
                "files       SavedDress0/ (1), SavedPhoto0.png",
                "checks      0 held, 1 failed",
                "time        14.0 s played in 0.50 s (28x real time)",
            }));
}

}  // namespace
}  // namespace tiara
