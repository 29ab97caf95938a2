// The game from its first scene: the start-up actions, the first-run flags over launches, the
// persistent application and library objects, the Menu key and the return to the foreground.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/preferences.h"
#include "framework/app/application_scene.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/native/yx_native_delegate.h"
#include "framework/utils/yx_utils.h"
#include "tests/app/game_fixture.h"

namespace {

using game_testing::GameTest;

// Reads through SavedValue, so a key with nothing saved gives an empty optional. A saved 0 is
// still a filled optional, so EXPECT_FALSE on the result tests absence, not zero.
std::optional<eng::PrefValue> Saved(eng::Runtime& rt, std::string_view key) {
  return rt.GetServices().Find<eng::Preferences>()->SavedValue(key);
}

TEST_F(GameTest, FirstLaunchSendsTheStartUpActionsAndReachesMainAfterThreeSecondsWithoutLoading) {
  bool ever_loading = false;
  float main_at = -1.0f;
  // The lambda latches what it sees: one glimpse of the loading scene is enough to fail the test,
  // and main_at keeps the first time Main was active, -1 meaning not yet.
  ASSERT_TRUE(RunUntil([&] {
    ever_loading = ever_loading || LoadingScene::IsLoading();
    if (ActiveScene() == "Main" && main_at < 0) main_at = rt().GetClock().Time();
    return main_at >= 0;
  }, 5.0f));
  EXPECT_FALSE(ever_loading);
  // At 60 frames a second the tolerance of 0.05 s is three frames.
  EXPECT_NEAR(main_at, 3.0f, 0.05f);
  // The whole list is compared, so an extra, missing or reordered call fails here.
  EXPECT_EQ(NativeCodes(), (std::vector<int>{136, 136, 14, 21, 22, 41}));
  EXPECT_EQ(NativeParams(136), (std::vector<std::string>{"2", "2"}));
  EXPECT_EQ(NativeParams(21), (std::vector<std::string>{",0,1487356220"}));
  EXPECT_EQ(NativeParams(22), (std::vector<std::string>{
                                  ",If you like this game please rate it to keep free updates coming. Thanks!,"
                                  "market://details?id=org.tiara.princessdate,0"}));
  EXPECT_TRUE(Logged("111....") && Logged("222....") && Logged("Zd LoadFirstScene"));

  // During the first launch only the key ending in 2 is saved; the other has no saved value, and
  // the query still answers true.
  EXPECT_EQ(Saved(rt(), "isFirstRunAfterInstall2"), eng::PrefValue(0));
  EXPECT_FALSE(Saved(rt(), "isFirstRunAfterInstall"));
  EXPECT_TRUE(YxUtils::IsFirstRunAfterInstall());

  // The application and library objects outlive the first scene; the rest of it is gone.
  ASSERT_NE(YxApplication::AppInstance(), nullptr);
  EXPECT_TRUE(YxApplication::AppInstance()->GetObject().Persistent());
  eng::Object* library = rt().Find("_VnLibraryCore_");
  ASSERT_NE(library, nullptr);
  EXPECT_TRUE(library->Persistent());
  EXPECT_NE(library->GetComponent<YxNativeDelegate>(), nullptr);
  // The singleton has to be the very component on the persistent library object, not a second one
  // made elsewhere.
  EXPECT_EQ(YxSound2D::Instance(), library->GetComponent<YxSound2D>());
  EXPECT_EQ(rt().Find("Venkogame"), nullptr);
  EXPECT_EQ(rt().GetClock().TargetFrameRate(), 60);
}

// At 60 frames a second the first check falls at about 0.03 + 0.55 = 0.58 s, just before the tween
// starts, and the second at about 1.28 s, just after it ends. Both pointers stay usable because
// the first scene lasts about three seconds.
TEST_F(GameTest, TheLogoAndItsMirrorPopUpBetweenSixTenthsAndOnePointTwoSeconds) {
  Frames(2);
  eng::Object* logo = rt().Find("Venkogame");
  eng::Object* mirror = rt().Find("Venkogame_1");
  ASSERT_TRUE(logo && mirror);
  EXPECT_EQ(rt().Find("ReviewVersion"), nullptr) << "hidden at start";
  Wait(0.55f);
  EXPECT_EQ(logo->GetTransform().LocalScale(), eng::Vec3(0, 0, 1)) << "the tween waits 0.6 s";
  Wait(0.7f);
  EXPECT_EQ(logo->GetTransform().LocalScale(), eng::Vec3(1, 1, 1));
  EXPECT_EQ(mirror->GetTransform().LocalScale(), eng::Vec3(1, -1, 1));
}

TEST_F(GameTest, LaterLaunchesTurnTheFirstRunFlagOffAndKeepTheNewNativeVersion) {
  // Has to be set before StartToMain, because code 136 is sent on the way to Main.
  host().NativeOverrides()[136] = "Y";
  StartToMain();
  EXPECT_TRUE(YxUtils::IsUseNewAndroidAdRule());
  host().Quit();  // a normal end saves what is pending: the version flag is not saved by its query

  host().NativeOverrides()[136] = "N";
  host().Launch();
  Frames(2);
  EXPECT_EQ(Saved(rt(), "isFirstRunAfterInstall"), eng::PrefValue(0));
  EXPECT_FALSE(YxUtils::IsFirstRunAfterInstall());
  EXPECT_TRUE(YxUtils::IsUseNewAndroidAdRule()) << "never reset by a later answer";

  // This launch ends by Kill instead of Quit, and both flags must still read as saved in the third
  // one.
  host().Kill();
  host().Launch();
  Frames(2);
  EXPECT_EQ(Saved(rt(), "isFirstRunAfterInstall"), eng::PrefValue(0));
  EXPECT_EQ(Saved(rt(), "isFirstRunAfterInstall2"), eng::PrefValue(0));
}

TEST_F(GameTest, TheMenuKeyAsksToConfirmQuittingInEveryScene) {
  Frames(2);
  // NativeCodes(mark) returns only what was sent after the mark, which keeps the start-up codes
  // out of the comparison.
  std::size_t mark = Mark();
  TapKey(eng::key::kMenu);
  Frames(3);
  EXPECT_EQ(NativeCodes(mark), (std::vector<int>{16})) << "on the first scene";

  StartToMain();
  Goto("P001");
  Frames(10);
  // Without this the second tap could land after loading had ended and prove nothing about the
  // loading scene.
  ASSERT_TRUE(LoadingScene::IsLoading());
  mark = Mark();
  TapKey(eng::key::kMenu);
  Frames(3);
  EXPECT_EQ(NativeCodes(mark), (std::vector<int>{16})) << "also while the loading scene runs";
}

TEST_F(GameTest, TheQuitConfirmationEndsTheGame) {
  StartToMain();
  // The last field, 16, is the code the Menu key sends; the frame that follows lets the game
  // handle the message before the quit is checked.
  host().Native().Post("Native_Callback", "0#$#1#$#16");
  Frames(1);
  EXPECT_TRUE(host().QuitRequested());
}

struct ForegroundCase {
  const char* name;
  int frames_away;  // frames between the focus loss and the frame that delivers the report
  bool refreshes;
};

// GameTest already brings in the testing::Test base, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class ForegroundTest : public GameTest, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, AReturnAfterMoreThanNinetySecondsRepeatsTheChecks) {
  StartToMain();
  rt().SetFocus(false);
  // One frame is held back for the delivery below: 5399 + 1 = 5400 frames, exactly 90 s at 60 a
  // second, which must not refresh, while 5430 frames, 90.5 s, must.
  Frames(GetParam().frames_away - 1);
  const std::size_t mark = Mark();
  host().Native().Post("ApplicationWillEnterForeground");
  Frames(1);
  const std::vector<int> sent = NativeCodes(mark);
  const bool refreshed = std::find(sent.begin(), sent.end(), 21) != sent.end();
  EXPECT_EQ(refreshed, GetParam().refreshes);
  if (GetParam().refreshes) {
    // Only the first two codes are compared, so others may follow them.
    const std::vector<int> checks(sent.begin(), sent.begin() + 2);
    EXPECT_EQ(checks, (std::vector<int>{21, 22}));
  }
  // Expected in every case: it shows that the message was handled even where nothing was sent
  // again.
  EXPECT_TRUE(Logged("OnApplicationWillEnterForeground Done!"));
}

// Tests are named by index because googletest accepts only letters, digits and underscores there,
// and the case names hold spaces and a dot.
INSTANTIATE_TEST_SUITE_P(Returns, ForegroundTest,
                         ::testing::Values(ForegroundCase{"exactly 90 s", 5400, false},
                                           ForegroundCase{"90.5 s", 5430, true},
                                           ForegroundCase{"a few seconds", 120, false}),
                         [](const auto& info) { return std::to_string(info.index); });

// What the game logs reaches the trace as it is said: one "log" event a line, its level by name.
TEST_F(GameTest, EveryLogLineReachesTheTraceWithItsLevelAndText) {
  Frames(2);
  const std::size_t from = Mark();
  const struct {
    eng::LogLevel level;
    const char* name;
    const char* text;
  } lines[] = {{eng::LogLevel::Info, "info", "Draw Rate:0.36"},
               {eng::LogLevel::Warning, "warning", "播放声音失败[被互斥掉了!]: P005:005"},
               {eng::LogLevel::Error, "error", "a line longer than a short string keeps in place"}};
  // No frame runs between these writes and the checks, so all three events must carry the current
  // frame count.
  for (const auto& line : lines) eng::Log::Current().Write(line.level, line.text);
  std::vector<nlohmann::json> logged;
  Each(from, [&](const nlohmann::json& e) {
    if (e["kind"] == "log") logged.push_back(e);
  });
  // Fatal on purpose: the loop indexes lines by the position in logged, and a surplus event would
  // read past its end.
  ASSERT_EQ(logged.size(), std::size(lines));
  for (std::size_t i = 0; i < logged.size(); ++i) {
    EXPECT_EQ(logged[i]["level"], lines[i].name);
    EXPECT_EQ(logged[i]["text"], lines[i].text);
    EXPECT_EQ(logged[i]["frame"], rt().GetClock().FrameCount());
    EXPECT_EQ(logged[i].size(), 5u) << logged[i].dump();  // kind, level, text, frame, t
  }
}

// Everything the game draws at random follows the run's seed, the secure source included (the
// flights of the reward hearts take their speed and bend from it), so a script's pictures repeat.
TEST(HostSeed, SeedsTheSecureSourceAsWellAsTheGenerator) {
  // Each call gets its own data folder, trace and host, so two runs share nothing but the seed.
  // The folder is declared first and therefore outlives the host that uses it.
  const auto draws = [](std::uint64_t seed) {
    eng::testing::TempFolder data;
    tiara::Trace trace;
    tiara::HostOptions options;
    options.content_dir = tiara::source_tree::kContentDir;
    options.data_dir = data.Path();
    options.seed = seed;
    tiara::GameHost host(options, trace);
    host.Launch();
    std::vector<std::uint32_t> secure;
    for (int i = 0; i < 4; ++i) secure.push_back(host.rt().GetSecureRandom().Next4Bytes());
    return std::make_pair(secure, host.rt().GetRandom().NextU32());
  };
  const auto first = draws(7);
  EXPECT_EQ(draws(7), first);
  // The two sources are compared separately, since unequal pairs would only show that at least one
  // of them follows the seed.
  const auto other = draws(8);
  EXPECT_NE(other.first, first.first);
  EXPECT_NE(other.second, first.second);
}

}  // namespace
