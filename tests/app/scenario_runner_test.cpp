// The scenario runner against a small scene of its own: taps reach buttons, expectations
// report what they found, and a relaunch keeps only what was saved.

#include <fstream>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "app/game_host.h"
#include "app/scenario_runner.h"
#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/preferences.h"
#include "engine/testing/temp_folder.h"
#include "engine/ui/ui_label.h"
#include "tests/source_tree.h"

namespace tiara {
namespace {

// The component behind the menu's button. It writes the count to the preferences at every click
// but saves them only at the second, so the live and the saved value can differ: after one click 1
// and nothing, after three clicks 3 and 2. The preference and restart tests rely on these numbers.
class ClickCounter : public eng::Component {
  ENG_COMPONENT(ClickCounter, eng::Component)
 public:
  // Count is registered under its name because nothing here calls it directly; the taps in the
  // scripts have to reach it through the button.
  static void Describe(eng::TypeBuilder<ClickCounter>& b) { b.Method("Count", &ClickCounter::Count); }
  void Count() {
    ++clicks;
    // A scene without the title still counts and stores the click.
    if (auto* title = GetRuntime().Find("UI Root/Title"))
      title->GetComponent<eng::UiLabel>()->SetText("clicked " + std::to_string(clicks));
    GetRuntime().GetServices().Find<eng::Preferences>()->SetInt("clicks", clicks);
    // Exactly the second click saves, not each one from the second on, so that a third remains
    // unsaved.
    if (clicks == 2) GetRuntime().GetServices().Find<eng::Preferences>()->Save();
  }
  int clicks = 0;
};

// Writes "tick N" to the log and plays the sound "tick" every half second of game time.
class Ticker : public eng::Component {
  ENG_COMPONENT(Ticker, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<Ticker>&) {}
  void OnFrame() override {
    elapsed += GetRuntime().GetClock().DeltaTime();
    if (elapsed < 0.5f) return;
    // Half a second is taken off instead of resetting to zero, so the part of a frame that runs
    // over is carried into the next tick and an hour gives the full 7,200. At most one tick is
    // made per frame.
    elapsed -= 0.5f;
    eng::LogInfo("tick " + std::to_string(++ticks));
    // The record goes straight to the audio system, so no sound asset is needed. Clip and key
    // differ on purpose of the scripts: both "Audio/tick" and "tick" find this sound.
    eng::SoundRecord sound;
    sound.clip = "Audio/tick";
    sound.key = "tick";
    eng::AudioSystem::Of(GetRuntime()).Record(sound);
  }
  float elapsed = 0;
  int ticks = 0;
};

// Where the script's finger was, frame by frame, while it was down.
class TouchRecorder : public eng::Component {
  ENG_COMPONENT(TouchRecorder, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<TouchRecorder>&) {}
  void OnFrame() override {
    // One point is added per touch and frame, so with the script's single finger the index in the
    // list counts the frames in which it was down.
    for (const eng::Touch& t : GetRuntime().Service<eng::Input>().Touches()) points.push_back(t.position);
  }
  // Static, because the component is destroyed with its host before Run returns and the test reads
  // the points afterwards. They also pile up over several runs, so a test must clear them first.
  inline static std::vector<eng::Vec2> points;
};

// In these tests a status of 0 means that the script passed and 1 that a line failed, while
// ScenarioRunner::kBadScript marks a script that cannot be carried out as written.
struct RunResult {
  int status;
  std::vector<std::string> output;
  std::size_t most_held = 0;  // the most events the trace held at once
};

class ScenarioRunnerTest : public ::testing::Test {
 protected:
  // Plays one script on a new host. The data folder belongs to the fixture, so a second Run in the
  // same test finds the preferences and files the first one left, while objects, clock, log and
  // sounds start afresh.
  RunResult Run(const std::string& text, const std::function<void(ScenarioRunner&)>& configure = {}) {
    ScriptError error;
    auto script = ParseScript(text, error);
    EXPECT_TRUE(script) << error.Text();
    HostOptions options;
    options.content_dir = std::string(tiara::source_tree::kFixturesDir) + "/app_content";
    options.data_dir = data.Path();
    // The scenes of the test content use these component types, so they are registered through the
    // host's setup instead of after the launch.
    options.setup = [](eng::Runtime& rt) {
      rt.Types().Add<ClickCounter>();
      rt.Types().Add<Ticker>();
      rt.Types().Add<TouchRecorder>();
    };
    // The trace is made before the host, so that what is logged during Launch is already in it,
    // and as it is destroyed after the host the reference the host was given stays valid.
    Trace trace;
    GameHost host(options, trace);
    host.Launch();
    RunResult result;
    // The peak is sampled at the events, since the trace drops what no later line needs and its
    // size at the end would say nothing. The launch is not included, because the listener is added
    // after it.
    trace.Listen([&](const nlohmann::json&) { result.most_held = std::max(result.most_held, trace.Held()); });
    ScenarioRunner runner(host, trace, [&](const std::string& line) { result.output.push_back(line); });
    // Options of the runner, such as the shots folder, have to be set before the script starts.
    if (configure) configure(runner);
    result.status = runner.Run(*script);
    return result;
  }
  eng::testing::TempFolder data;
};

// The tap into the empty corner lies between the two clicks: had it reached the button, the label
// would show 3 at the end and not 2. The button is addressed once by its full path and once by its
// name alone.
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

// The two failed expectations are both reported, so a wrong expectation does not end the run. The
// tap has nothing to act on and does, which leaves three messages for the four lines after the
// first.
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
    // The inner block closes the file before Run, so the whole content is on disk when the launch
    // reads the store. 5000 times the letter x cannot be read as preferences.
    std::ofstream garbage(data / std::string(eng::Preferences::kFileName), std::ios::binary);
    garbage << std::string(5000, 'x');
  }
  // The message is written during the launch, before the first script line, so this passes only if
  // the log is searched from the very start.
  RunResult r = Run("frames 1\nexpect log \"moved aside\"\n");
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
}

// The second click saves 2 and the third writes 3 without saving, so the relaunch reads 2. The
// label is empty again because the scene is built anew and the title is only set by a click.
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
  // The "menu" folder does not exist beforehand; the shot has to create it.
  RunResult r = Run("until-scene Menu 2\ntap \"UI Root/PlayButton\"\nshot menu/after-tap.png\n", into_shots);
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
  EXPECT_TRUE(std::filesystem::is_regular_file(shots / "menu/after-tap.png"));
  // A path that leaves the shots folder fails the line with status 1.
  EXPECT_EQ(Run("shot ../outside.png\n", into_shots).status, 1);
}

// Leaving out the shots is not a failure: the status stays 0, and two shot lines give one message,
// which names the option to use.
TEST_F(ScenarioRunnerTest, WithoutAShotsFolderShotsWriteNothingAndSaySoOnce) {
  RunResult r = Run("until-scene Menu 2\nshot one.png\nshot two.png\n",
                    [](ScenarioRunner& runner) { runner.SkipShots(); });
  EXPECT_EQ(r.status, 0);
  ASSERT_EQ(r.output.size(), 1u);
  EXPECT_NE(r.output[0].find("--shots"), std::string::npos) << r.output[0];
  // A relative name could end up in the working directory or in the data folder, so both are
  // checked.
  EXPECT_FALSE(std::filesystem::exists("one.png"));
  EXPECT_FALSE(std::filesystem::exists(data / "one.png"));
}

}  // namespace
}  // namespace tiara

namespace tiara {
namespace {

// An extra number at the end of a line is the tolerance: the position 3 is accepted for 3.1 within
// 0.2, the alpha 0.5 for 0.45 within 0.1. A layer may be given by index or by name, a state with
// or without its layer in front, and a trigger that is not set reads as 0. The time scale comes
// last because that line changes the clock.
TEST_F(ScenarioRunnerTest, ExpectationsReadTheObjectsTheirAnimatorsAndTheClock) {
  RunResult r = Run(
      "until-scene Menu 2\n"
      "expect position Dancer 1.5 -2 3\n"
      "expect position Dancer 1.5 -2 3.1 0.2\n"
      "expect rotation Dancer 0 90 0\n"
      "expect rotation Dancer 360 -270 0\n"  // the same rotation, written otherwise
      "expect scale Dancer 2 2 2\n"
      "expect children Dancer 2\n"
      "expect children Dancer/Hat 0\n"
      "expect anim Dancer Speed 0.5\n"
      "expect anim Dancer Steps 3\n"
      "expect anim Dancer Happy true\n"
      "expect anim Dancer Wave 0\n"
      "expect state Dancer 0 Idle\n"
      "expect state Dancer \"Base Layer\" \"Base Layer.Idle\"\n"
      "expect state Dancer Face Smile\n"
      "expect state Stage 0 Idle\n"  // the animator of an active child
      "expect sprite \"UI Root/Star\" star\n"
      "expect alpha \"UI Root/Star\" 0.25\n"
      "expect alpha \"UI Root/Fade\" 0.45 0.1\n"
      "expect bar \"UI Root/Bar\" 0.3\n"
      "expect bar \"UI Root/Bar\" 0.25 0.1\n"
      "expect time-scale 1\n"
      "time-scale 0.5\n"
      "expect time-scale 0.5\n");
  EXPECT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
}

TEST_F(ScenarioRunnerTest, AWrongExpectationSaysWhatItFound) {
  struct Case {
    const char* line;
    const char* message;
  };
  // The lines are wrong in different ways: another value, a missing object ("Nobody"), an object
  // without the needed part, an unknown parameter or layer. The first two show that a difference
  // of 0.1 is too much both for the default tolerance and for one of 0.05.
  const Case cases[] = {
      {"expect position Dancer 1.5 -2 3.1", "expected Dancer at the local position 1.5 -2 3.1, found 1.5 -2 3"},
      {"expect position Dancer 1.5 -2 3.1 0.05", "expected Dancer at the local position 1.5 -2 3.1, found 1.5 -2 3"},
      {"expect scale Dancer 2 2 1", "expected Dancer at the local scale 2 2 1, found 2 2 2"},
      {"expect scale Nobody 1 1 1", "expected Nobody at the local scale 1 1 1, found no object"},
      {"expect children Dancer 3", "expected Dancer to have 3 children, found 2"},
      {"expect anim Dancer Speed 0.6", "expected Dancer's Speed = 0.6, found 0.5 (a float)"},
      {"expect anim Dancer Steps 3.5", "expected Dancer's Steps = 3.5, found 3 (an int)"},
      {"expect anim Dancer Happy false", "expected Dancer's Happy = false, found true (a bool)"},
      {"expect anim Dancer Wave true", "expected Dancer's Wave = true, found false (a trigger)"},
      {"expect anim Dancer Mood 1", "expected Dancer's Mood = 1, found no such parameter (it has: Speed, Steps, Happy, Wave)"},
      {"expect anim \"UI Root/Star\" Speed 1", "expected UI Root/Star's Speed = 1, found no animator"},
      {"expect state Dancer 0 Walk", "expected Dancer in the state Walk on the layer 0, found \"Idle\""},
      {"expect state Dancer Face Idle", "expected Dancer in the state Idle on the layer Face, found \"Smile\""},
      {"expect state Dancer 2 Idle", "expected Dancer in the state Idle on the layer 2, found no such layer (it has: Base Layer, Face)"},
      {"expect sprite \"UI Root/Star\" moon", "expected UI Root/Star to show the sprite \"moon\", found \"star\""},
      {"expect sprite Dancer moon", "expected Dancer to show the sprite \"moon\", found no sprite"},
      {"expect alpha \"UI Root/Star\" 1", "expected UI Root/Star at alpha 1, found 0.25"},
      {"expect alpha \"UI Root/Fade\" 0.45", "expected UI Root/Fade at alpha 0.45, found 0.5"},
      {"expect bar \"UI Root/Bar\" 0.4", "expected UI Root/Bar's bar at 0.4, found 0.3"},
      {"expect bar \"UI Root/Star\" 0.3", "expected UI Root/Star's bar at 0.3, found no progress bar"},
      {"expect bar Nobody 0.3", "expected Nobody's bar at 0.3, found no object"},
      {"expect time-scale 0", "expected the time scale 0, found 1"},
      {"expect log-count \"no such line\" 1", "expected 1 log lines containing \"no such line\", found 0"},
  };
  // All cases go into one script, which works because a failed expectation lets the run continue.
  // A line that ends the run would cut off the messages of those after it.
  std::string script = "until-scene Menu 2\n";
  for (const Case& c : cases) script += std::string(c.line) + "\n";
  RunResult r = Run(script);
  EXPECT_EQ(r.status, 1);
  // An ASSERT, since the loop below reads output by the index of the case.
  ASSERT_EQ(r.output.size(), std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    std::vector<std::string> words;
    ASSERT_TRUE(SplitWords(cases[i].line, words));
    EXPECT_EQ(r.output[i], "line " + std::to_string(i + 2) + ": expect " + words[1] + " failed: " + cases[i].message);
  }
}

// The dancer is turned by 90 degrees about y. Against -90 that is 180 degrees away and fails;
// against 89 it is 1 degree away, within the tolerance of 2, so only one message is expected.
TEST_F(ScenarioRunnerTest, ARotationIsComparedAsARotation) {
  RunResult r = Run("until-scene Menu 2\nexpect rotation Dancer 0 -90 0\nexpect rotation Dancer 0 89 0 2\n");
  EXPECT_EQ(r.status, 1);
  ASSERT_EQ(r.output.size(), 1u);
  // rfind with the start position 0 tests for a prefix. The angles after "found" are left open,
  // because one rotation can be written with different angles.
  EXPECT_EQ(r.output[0].rfind("line 2: expect rotation failed: expected Dancer at the local rotation 0 -90 0, found ", 0), 0u)
      << r.output[0];
  EXPECT_NE(r.output[0].find("(180 degrees away)"), std::string::npos) << r.output[0];
}

// A preference is read live unless its saved value is asked for; a file written into the data
// folder is read back, and none is written outside it. Each case passes one script, then fails
// another on the same data folder, whose messages say what was found.
TEST_F(ScenarioRunnerTest, PreferencesAndFilesAreCheckedAsTheGameKeepsThem) {
  struct Case {
    const char* what;
    const char* passing;
    const char* failing;
    std::vector<std::string> messages;
  };
  // The order matters. The counter starts at 0 in a new host, so the failing script clicks up to 3
  // again although 2 was saved before. "clicks absent saved" holds only as long as no earlier run
  // has saved, and the failing file lines read the notes/today.txt that the passing script wrote.
  const Case cases[] = {
      {"preferences (the counter writes \"clicks\" at every click and saves it at the second)",
       "until-scene Menu 2\n"
       "tap //PlayButton\n"
       "expect pref clicks = 1\n"
       "expect pref clicks absent saved\n"
       "tap //PlayButton\n"
       "expect pref clicks = 2 saved\n"
       "expect pref other absent\n",
       "until-scene Menu 2\n"
       "tap //PlayButton\n"
       "tap //PlayButton\n"
       "tap //PlayButton\n"
       "expect pref clicks = 2\n"
       "expect pref clicks = 3 saved\n"
       "expect pref clicks absent\n",
       {
           "line 5: expect pref failed: expected clicks = \"2\", found \"3\"",
           "line 6: expect pref failed: expected clicks saved = \"3\", found \"2\"",
           "line 7: expect pref failed: expected clicks absent, found \"3\"",
       }},
      {"files",
       "write-file notes/today.txt \"hello there\"\n"
       "expect file notes/today.txt\n"
       "expect file-text notes/today.txt \"hello there\"\n",
       "expect file-text notes/today.txt hello\n"
       "expect file-text notes/tomorrow.txt hello\n"
       "expect file notes/tomorrow.txt\n"
       "expect no-file notes/today.txt\n"
       "write-file ../outside.txt hello\n",
       {
           "line 1: expect file-text failed: expected notes/today.txt to hold \"hello\", found \"hello there\"",
           "line 2: expect file-text failed: expected the file notes/tomorrow.txt in the data folder, found none",
           "line 3: expect file failed: expected the file notes/tomorrow.txt in the data folder, found none",
           "line 4: expect no-file failed: expected no file notes/today.txt in the data folder, found one",
           "line 5: write-file: the file must lie inside the data folder",
       }},
  };
  for (const Case& c : cases) {
    // Puts the name of the case into the failure messages, which would otherwise point to the same
    // lines for both cases.
    SCOPED_TRACE(c.what);
    RunResult passing = Run(c.passing);
    EXPECT_EQ(passing.status, 0) << (passing.output.empty() ? "" : passing.output.front());
    RunResult failing = Run(c.failing);
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.output, c.messages);
  }
  // The place where "../outside.txt" would land if the path were followed.
  EXPECT_FALSE(std::filesystem::exists(data.Path().parent_path() / "outside.txt"));
}

// Log lines and sounds have a position each. The wait for "tick 2" ends at 1 s; the next two sound
// waits then take ticks 1 and 2 without any time passing, which is why the count stays at 2.
// "expect sound" moves the position on as well: it uses up the fourth tick, so "expect no-sound"
// right after it passes.
TEST_F(ScenarioRunnerTest, UntilLogAndUntilSoundWaitForTheNextMatch) {
  // The ticker logs "tick N" and plays "tick" every 0.5 s; each match is passed by the next wait.
  RunResult passing = Run(
      "until-log \"tick 2\" 2\n"
      "expect log-count tick 2\n"
      "until-sound tick 1\n"  // the first tick's sound, played before
      "until-sound tick 1\n"
      "expect log-count tick 2\n"
      "until-sound Audio/tick 1\n"  // the third, waited for
      "expect log-count tick 3\n"
      "until-log tick 1\n"  // "tick 3", written before
      "expect log-count tick 3\n"
      "until-log tick 1\n"
      "expect log-count tick 4\n"
      "expect sound tick\n"  // the fourth, not waited for
      "expect no-sound tick\n");
  EXPECT_EQ(passing.status, 0) << (passing.output.empty() ? "" : passing.output.front());
  // The ticker of a new host begins again at 1. Within 1 s it writes tick 1 at 0.5 s and tick 2 at
  // 1 s, so "tick 2" is the last line reported.
  RunResult no_log = Run("until-log \"tick 9\" 1\n");
  EXPECT_EQ(no_log.status, 1);
  ASSERT_EQ(no_log.output.size(), 1u);
  EXPECT_EQ(no_log.output[0], "line 1: until-log: no log line containing \"tick 9\" was written within 1 s (the last: \"tick 2\")");
  // The first wait ends with the tick at 0.5 s. The second lasts from there to 1.5 s and sees the
  // ticks at 1 s and 1.5 s, hence two in the message.
  RunResult no_sound = Run("until-sound tick 0.6\nuntil-sound tock 1\n");
  EXPECT_EQ(no_sound.status, 1);
  ASSERT_EQ(no_sound.output.size(), 1u);
  EXPECT_EQ(no_sound.output[0],
            "line 2: until-sound: the sound tock was not played within 1 s (played since the previous match: tick, tick)");
}

TEST_F(ScenarioRunnerTest, AnHourOfPlayHoldsOnlyTheEventsALaterLineReads) {
  // 7,200 ticks, each a log line and a sound. What lines ask of the whole run is tallied, so
  // an hour holds nothing; a cursor read after the hour holds its own kind of event alone.
  const std::string hour =
      "expect log-count \"tick 5\" 0\n"
      "wait 3600\n"
      "expect log \"tick 7100\"\n"
      "expect log-count \"tick 5\" 1111\n";  // 5, 50 .. 59, 500 .. 599, 5000 .. 5999
  // No line here waits for a next match, so the trace need not keep the events; a limit of 50
  // leaves room for a few but not for a growing list.
  RunResult tallied = Run(hour);
  EXPECT_EQ(tallied.status, 0) << (tallied.output.empty() ? "" : tallied.output.front());
  EXPECT_LT(tallied.most_held, 50u);
  RunResult sounds = Run("until-sound tick 1\n" + hour + "until-sound tick 1\nexpect sound tick\n");  // ticks 2 and 3
  EXPECT_EQ(sounds.status, 0) << (sounds.output.empty() ? "" : sounds.output.front());
  // The sounds after the first match must be kept for the until-sound behind the hour, about 7,200
  // of them. Were the log lines held too, there would be about twice as many, so the upper bound
  // shows that they are not.
  EXPECT_GE(sounds.most_held, 7000u);
  EXPECT_LT(sounds.most_held, 7300u);
}

TEST_F(ScenarioRunnerTest, TheHeldFingerMovesToPointsAndObjectsAndSweepsOverAnObject) {
  // The list is static and may still hold points from another run.
  TouchRecorder::points.clear();
  RunResult r = Run(
      "until-scene Menu 2\n"
      "press \"UI Root/PlayButton\"\n"
      "move-at 100 100 0.5\n"
      "move \"UI Root/Star\" 0.25\n"
      "sweep \"UI Root/Star\" 1\n"
      "sweep \"UI Root/Star\" 0.25\n"  // 15 steps more
      "release\n"
      "drag-at 10 10 to 20 20 0.1\n"  // 6 steps
      "drag \"UI Root/PlayButton\" to \"UI Root/Star\" 0.2\n");  // 12 steps
  // An ASSERT, because the checks below read fixed places in the list.
  ASSERT_EQ(r.status, 0) << (r.output.empty() ? "" : r.output.front());
  const auto& p = TouchRecorder::points;
  // The button is at (712, 484) on the 1024 x 768 screen; the star's rectangle is 212..412 x 234..334.
  // A step a frame; each press and release is a frame of its own.
  ASSERT_EQ(p.size(), 1u + 30 + 15 + 60 + 15 + 1 + 1 + 6 + 1 + 1 + 12 + 1);
  // At 60 steps a second the points are: 0 the press, 1 to 30 move-at, 31 to 45 move, 46 to 105
  // the first sweep, 106 to 120 the second, 121 the release; the two drags follow. Positions are
  // compared with a small margin for float rounding.
  const auto near = [](eng::Vec2 a, eng::Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; };
  EXPECT_TRUE(near(p[0], eng::Vec2(712, 484))) << p[0].x << " " << p[0].y;
  EXPECT_TRUE(near(p.back(), eng::Vec2(312, 284))) << "the drag ends on the star";
  for (int i = 1; i <= 30; ++i) {  // 30 even steps on the line to (100, 100)
    // The move covers -612 and -384 pixels, so a step is -20.4 and -12.8: point 1 is at (691.6,
    // 471.2) and point 30 at (100, 100).
    const eng::Vec2 expected = eng::Vec2(712, 484) + (eng::Vec2(100, 100) - eng::Vec2(712, 484)) * (i / 30.0f);
    EXPECT_TRUE(near(p[i], expected)) << i << ": " << p[i].x << " " << p[i].y;
  }
  EXPECT_TRUE(near(p[45], eng::Vec2(312, 284))) << "the star's centre after 15 steps";
  float left = 1e9f, right = -1e9f;
  std::vector<float> rows;
  for (std::size_t i = 46; i < 46 + 60; ++i) {
    EXPECT_TRUE(p[i].x >= 212 && p[i].x <= 412 && p[i].y >= 234 && p[i].y <= 334) << i << ": " << p[i].x << " " << p[i].y;
    left = std::min(left, p[i].x);
    right = std::max(right, p[i].x);
    // A row counts only when two points in a row have the same y, which is the case along a pass
    // but not on the way down to the next one. Comparing with the last row keeps a pass from being
    // entered more than once, and i > 46 keeps the end of the move before it out.
    if (i > 46 && p[i].y == p[i - 1].y && (rows.empty() || rows.back() != p[i].y)) rows.push_back(p[i].y);
  }
  // The star is 200 wide, so 5 % is 10 pixels: 212 + 10 = 222 on the left and 412 - 10 = 402 on
  // the right.
  EXPECT_NEAR(left, 222, 1);  // 5 % inside each side
  EXPECT_NEAR(right, 402, 1);
  EXPECT_EQ(rows.size(), 5u) << "five passes, top to bottom";
  // Read backwards the rows rise, so they fall from first to last; y grows upwards on this screen,
  // which makes that top to bottom.
  EXPECT_TRUE(std::is_sorted(rows.rbegin(), rows.rend()));
  // Five bands share the height of 100, 20 pixels each, and a pass runs through the middle of its
  // band: 334 - 10 = 324 for the first and 234 + 10 = 244 for the last.
  EXPECT_NEAR(rows.front(), 324, 0.5);
  EXPECT_NEAR(rows.back(), 244, 0.5);
}

// The three lines are tried in separate runs, so that the one message in the output belongs to the
// line under test.
TEST_F(ScenarioRunnerTest, TheFingerMustBeHeldToMove) {
  for (const char* line : {"move-at 10 10", "move \"UI Root/Star\"", "sweep \"UI Root/Star\""}) {
    RunResult r = Run(std::string("until-scene Menu 2\n") + line + "\n");
    EXPECT_EQ(r.status, 1) << line;
    ASSERT_EQ(r.output.size(), 1u) << line;
    EXPECT_NE(r.output[0].find("no touch is held (press first)"), std::string::npos) << r.output[0];
  }
}

// Both sides must be whole numbers from 1 to 8192, with a single small x between them and nothing
// else around them. 8192 is accepted and 8193 refused; the last bad entry has a number too large
// for a 32-bit int, which must be refused and not wrapped into a valid size.
TEST(ScreenSize, IsWrittenWidthByHeightInPixels) {
  EXPECT_EQ(ParseScreenSize("1024x768"), std::pair(1024, 768));
  EXPECT_EQ(ParseScreenSize("768x1024"), std::pair(768, 1024));
  EXPECT_EQ(ParseScreenSize("1x8192"), std::pair(1, 8192));
  for (const char* bad : {"", "1024", "1024x", "x768", "0x768", "1024x0", "-5x7", "8193x100", "10 x 10", "1024x768x2",
                          "1e3x768", "99999999999x1"})
    EXPECT_FALSE(ParseScreenSize(bad)) << bad;
}

}  // namespace
}  // namespace tiara
