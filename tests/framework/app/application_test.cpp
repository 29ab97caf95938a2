// The application object: one instance, the library object, the start steps, the version
// query, the return to the foreground measured on the wall clock and the more-games sounds.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/audio/audio_system.h"
#include "engine/res/resources.h"
#include "framework/app/application_scene.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/native/yx_native_delegate.h"
#include "framework/storage/game_prefs.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/framework_test_util.h"
#include "tests/source_tree.h"

namespace {

using framework_test::FrameworkTest;

// The count is a static, so it is shared by both application objects of a test and can be read
// without an instance. It also outlasts a test, which is why the ApplicationTest constructor sets
// it back to zero.
class CountingApplication : public YxApplication {
  ENG_COMPONENT(CountingApplication, YxApplication)
 public:
  inline static int starts = 0;
  void OnApplicationStart() override { ++starts; }
};

// Two kinds of time run side by side here: Frames steps the engine, while wall time moves when a
// test adds to now. Native calls made by the code under test are read back from layer, through
// Codes or Calls.
class ApplicationTest : public FrameworkTest {
 protected:
  ApplicationTest() {
    CountingApplication::starts = 0;
    eng::Resources::Of(rt()).SetRoot(tiara::source_tree::kContentDir);
    // The lambda reads now afresh at each call, so a later addition to now is seen at once,
    // without installing the clock again.
    clock().SetWallClock([this] { return now; });
  }
  // An application object whose fields are set before its creation hook runs.
  template <class T>
  T* MakeApp(const std::string& name, bool sound = true, bool listener = true) {
    eng::Object* o = rt().CreateObject(name);
    // The object is inactive while the component is added, which holds the creation hook back
    // until SetActive(true). On an active object the hook would run inside AddComponent, before
    // the two sound flags are assigned.
    o->SetActive(false);
    T* app = o->AddComponent<T>();
    app->Sound2dEnabled = sound;
    app->SoundListener = listener;
    o->SetActive(true);
    return app;
  }
  int LibraryObjects() {
    int n = 0;
    // The comparison adds 0 or 1 for each root, so a library object placed under a parent would
    // not be counted.
    for (eng::Object* root : rt().Roots()) n += root->GetName() == "_VnLibraryCore_";
    return n;
  }
  // Keeps the order of the calls and their repeats, counted from the last ClearCalls.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const auto& call : layer->Calls()) codes.push_back(call.code);
    return codes;
  }

  // A fixed instant, so that elapsed time depends solely on what a test adds and not on when it
  // runs.
  eng::Clock::WallTime now = std::chrono::system_clock::time_point(std::chrono::hours(500000));
};

TEST_F(ApplicationTest, CreationMakesThePersistentLibraryObjectWithItsReceiverAndPlayer) {
  auto* app = MakeApp<YxApplication>("App");
  EXPECT_EQ(YxApplication::AppInstance(), app);
  EXPECT_EQ(clock().TargetFrameRate(), 60);
  eng::Object* library = rt().Find("_VnLibraryCore_");
  ASSERT_NE(library, nullptr);
  // The application records the transform of the library object, not the object itself.
  EXPECT_EQ(YxApplication::LibraryGameObject(), &library->GetTransform());
  EXPECT_TRUE(library->Persistent());
  EXPECT_TRUE(app->GetObject().Persistent());
  EXPECT_NE(library->GetComponent<YxNativeDelegate>(), nullptr);
  ASSERT_NE(library->GetComponent<YxSound2D>(), nullptr);
  EXPECT_NE(library->GetComponent<YxSound2D>()->Listener(), nullptr);
  // DestroyImmediate acts within the call, so the instance can be read as null without stepping a
  // frame.
  rt().DestroyImmediate(&app->GetObject());
  EXPECT_EQ(YxApplication::AppInstance(), nullptr);
}

TEST_F(ApplicationTest, ASecondApplicationObjectIsRefusedAndStaysInert) {
  auto* first = MakeApp<CountingApplication>("App");
  auto* second = MakeApp<CountingApplication>("App2");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "VnLibrary: There can be only one instance for YxApplication."));
  EXPECT_EQ(YxApplication::AppInstance(), first);
  EXPECT_EQ(LibraryObjects(), 1);
  EXPECT_FALSE(second->GetObject().Persistent());
  // Two frames give a start of the second object time to show up; a count of 1 then means that the
  // first alone was started.
  Frames(2);
  EXPECT_EQ(CountingApplication::starts, 1) << "the start-up runs once";
}

TEST_F(ApplicationTest, AnExistingLibraryObjectIsReusedWithoutASecondReceiver) {
  // The library object has to exist before the application is created, since the creation hook
  // decides between reusing and making one.
  eng::Object* library = MakeLibraryObject();
  MakeApp<YxApplication>("App");
  EXPECT_EQ(LibraryObjects(), 1);
  EXPECT_EQ(library->GetComponents<YxNativeDelegate>().size(), 1u) << "one receiver: each message heard once";
  EXPECT_EQ(YxApplication::LibraryGameObject(), nullptr) << "only a library object it made is recorded";
}

TEST_F(ApplicationTest, TheSoundFlagsDecideThePlayerAndItsListener) {
  MakeApp<YxApplication>("App", true, false);
  ASSERT_NE(YxSound2D::Instance(), nullptr);
  EXPECT_EQ(YxSound2D::Instance()->Listener(), nullptr);
  // The new run lets another application become the single instance. Its runtime needs the
  // preferences and the game installed again before that application is made.
  Restart();
  rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
  tiara::InstallGame(rt());
  // The listener flag keeps its default of true here, so the absent player is due to the sound
  // flag alone.
  MakeApp<YxApplication>("App", false);
  EXPECT_EQ(rt().Find("_VnLibraryCore_")->GetComponent<YxSound2D>(), nullptr);
}

TEST_F(ApplicationTest, TheStartSkipsMissingObjectsAndRemovesTheFrameCounter) {
  rt().CreateObject("FPS Counter");
  rt().CreateObject("ReviewVersion");
  eng::Object* china = rt().CreateObject("ChinaVersion");
  china->SetActive(false);
  MakeApp<ApplicationScene>("App");
  Frames(1);
  EXPECT_EQ(rt().Find("FPS Counter"), nullptr);
  EXPECT_EQ(rt().Find("ReviewVersion"), nullptr);
  EXPECT_FALSE(china->ActiveSelf()) << "the lookup finds active objects only";
  EXPECT_EQ(Codes(), (std::vector<int>{136, 136}));
  // After one frame the first scene is still scheduled, not loaded.
  EXPECT_TRUE(YxApplication::AppInstance()->IsInvoking("LoadFirstScene"));
}

TEST_F(ApplicationTest, TheVersionFlagIsSetByYesOnlyAndNeverReset) {
  // The order of the rows matters, because they share one stored flag. It stays 0 up to the
  // lower-case "y", turns 1 at "Y", and the following "N" and absent answer leave it at 1.
  const std::pair<std::optional<std::string>, int> answers[] = {
      {"N", 0}, {"", 0}, {std::nullopt, 0}, {"y", 0}, {"Y", 1}, {"N", 1}, {std::nullopt, 1}};
  for (const auto& [answer, flag] : answers) {
    // An empty string is an answer without text, while nullopt takes the answer away; both cases
    // are covered.
    if (answer)
      layer->SetAnswer(136, *answer);
    else
      layer->ClearAnswer(136);
    YxUtils::SetVenkoNativeAndroidVersion(2);
    EXPECT_EQ(GamePrefs().GetInt("IsNewVenkoAndroidNativeVersion", 0), flag) << answer.value_or("(none)");
    EXPECT_EQ(YxUtils::IsUseNewAndroidAdRule(), flag == 1);
  }
  // The number 2 passed in reaches the native side as text.
  EXPECT_EQ(layer->Calls().back().param, "2");
}

TEST_F(ApplicationTest, TheForegroundChecksRepeatOnlyAfterMoreThanNinetySecondsAway) {
  auto* app = MakeApp<ApplicationScene>("App");
  Frames(1);
  layer->ClearCalls();
  now += std::chrono::seconds(95);
  app->OnApplicationWillEnterForeground();
  EXPECT_EQ(Codes(), (std::vector<int>{21, 22})) << "measured from construction without a focus loss";

  // Losing focus makes the present value of now the new starting point of the measurement.
  rt().SetFocus(false);
  layer->ClearCalls();
  now += std::chrono::seconds(90);
  app->OnApplicationWillEnterForeground();
  EXPECT_TRUE(Codes().empty()) << "exactly 90 s does not count";
  // 90 s plus 0.5 s gives 90.5 s since the focus loss, which is over the limit. It also shows that
  // the refused check at 90 s did not restart the measurement.
  now += std::chrono::milliseconds(500);
  const int paced = Common::FullAdCount();
  app->OnApplicationWillEnterForeground();
  EXPECT_EQ(Codes(), (std::vector<int>{21, 22}));
  EXPECT_EQ(Common::FullAdCount(), paced + 1) << "the pacing is counted, nothing shown";
  rt().SetFocus(true);  // regaining focus changes nothing
  app->OnApplicationWillEnterForeground();
  // The calls were not cleared since the previous check, so its two codes and two new ones make 4.
  EXPECT_EQ(Codes().size(), 4u);
  EXPECT_TRUE(log().Contains("OnApplicationWillEnterForeground Done!"));
}

TEST_F(ApplicationTest, MoreGamesEventsPlayThePopupAndCloseSounds) {
  MakeApp<ApplicationScene>("App");
  // The messages differ in their last number alone: 68 and 70 play the popup sound, 69 the close
  // sound.
  for (const char* text : {"0#$##$#68", "0#$##$#69", "0#$##$#70"}) YxUtils::Native_Callback(text);
  std::vector<std::string> keys;
  for (const auto& r : eng::AudioSystem::Of(rt()).Recorder().Plays()) keys.push_back(r.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"Common:popup", "Common:close", "Common:popup"}));
}

}  // namespace
