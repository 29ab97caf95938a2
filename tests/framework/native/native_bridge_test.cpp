// The bridge: entry points out, the incoming callback message and its dispatch.
#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/platform/preferences.h"
#include "engine/testing/temp_folder.h"
#include "framework/app/yx_application.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/utils/yx_utils.h"
#include "tests/framework/framework_test_util.h"

namespace {

using framework_test::FrameworkTest;
using eng::testing::CallLog;

// A component with a message handler callable by name, and one that is not.
class NoteListener : public eng::Component {
  ENG_COMPONENT(NoteListener, eng::Component)
 public:
  // Each test sets this right after adding the component, since the handlers use it unchecked.
  CallLog* log = nullptr;
  static void Describe(eng::TypeBuilder<NoteListener>& b) {
    // Only methods named here can be reached by a broadcast. Hidden has the same signature as
    // OnNote but is left out, so its name finds nothing.
    b.Method("OnNote", &NoteListener::OnNote).Method("OnPing", &NoteListener::OnPing);
  }
  void OnNote(std::string text) { log->Add("note[" + text + "]"); }
  void OnPing() { log->Add("ping"); }
  void Hidden(std::string text) { log->Add("hidden[" + text + "]"); }  // not declared callable
};

class RecordingApplication : public YxApplication {
  ENG_COMPONENT(RecordingApplication, YxApplication)
 public:
  CallLog* log = nullptr;
  void OnApplicationWillEnterForeground() override { log->Add("foreground"); }
  void OnApplicationDidEnterBackground() override { log->Add("background"); }
  // The event is logged as its number, which ties the test to the order of the enum values.
  void OnMoreGameEvent(MoreGameEvent e) override { log->Add("moregame" + std::to_string(static_cast<int>(e))); }
};

class NativeBridgeTest : public FrameworkTest {
 protected:
  // A pending callback that records what reaches it.
  void ExpectPending() {
    // Registers the callback under action 3 and tag 5. The recorder notes the tag and value it is
    // handed, so a test can see whether they come from the message or from this registration.
    YxUtils::CallAction_Void_Callback(3, 5, "Title|Question",
                                      [this](int tag, const std::string& value) {
                                        calls.Add("pending(" + std::to_string(tag) + "," + value + ")");
                                      });
    // The registration itself goes out as a native call; dropping it leaves only the calls a test
    // causes afterwards.
    layer->ClearCalls();
  }
  float Volume() { return eng::AudioSystem::Of(rt()).ListenerVolume(); }
};

TEST_F(NativeBridgeTest, EntryPointsCallTheirClassAndMethodAndOnlyTheOneWayCallLogs) {
  layer->SetAnswer(18, "2.1");
  YxUtils::CallAction_Void(14, "");
  EXPECT_EQ(YxUtils::CallAction_Retstr(18, "x"), "2.1");
  // No answer was set for action 33, and that gives an empty optional rather than an empty text.
  EXPECT_EQ(YxUtils::CallAction_Retstr(33, ""), std::nullopt);
  // A null callback is accepted, and the call goes out with its tag all the same.
  YxUtils::CallAction_Void_Callback(3, 9, "T|M", nullptr);
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void 14 []",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_retstring 18 [x]",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_retstring 33 []",
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void_callback 3 [T|M] tag 9",
                    }));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "android_callaction_void: 14, param:"));
  // Four calls were made but only one Info record exists, so the forms with a return value or a
  // callback do not log at that level.
  EXPECT_EQ(log().Count(eng::LogLevel::Info), 1u);
  EXPECT_TRUE(layer->Failures().empty());
}

// Derives from EngineTest directly, because FrameworkTest would install a scripted native layer.
class BareRuntimeTest : public eng::testing::EngineTest {};

TEST_F(BareRuntimeTest, WithoutANativeLayerCallsAreRefusedWithAnError) {
  YxUtils::OpenURL("https://example.org", false);
  EXPECT_EQ(YxUtils::CallAction_Retstr(18, ""), std::nullopt);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "no native layer is installed; action 18 is not sent"));
}

struct IncomingCase {
  const char* text;
  const char* expected_calls;  // what reached the pending callback
  bool error_logged;
};

TEST_F(NativeBridgeTest, IncomingTextsOfAnyShapeAreParsedExactlyOrLoggedAndIgnored) {
  // A message is tag, value and action, parted by "#$#". "5#$#Y#$#3" gives tag 5, value Y and
  // action 3; nothing handles action 3 itself, so it goes to the pending callback. There must be
  // exactly three parts, though the value may be empty.
  const IncomingCase cases[] = {
      {"5#$#Y#$#3", "pending(5,Y)", false},
      {"-1#$##$#30", "pending(-1,)", false},             // empty value still counts as a part
      {"+2#$#N#$#144", "pending(2,N)", false},
      {"5#$#Y", "", true},                                // two parts
      {"5#$#a#$#b#$#3", "", true},                        // four parts: the value held the separator
      {"", "", true},
      {"#$##$#", "", true},                               // empty tag and action
      {"x#$#Y#$#3", "", true},                            // tag not a number
      {"5#$#Y#$#3 ", "", true},                           // action with a trailing space
      {"5#$#Y#$#99999999999", "", true},                  // out of range
      {"0#$#crosspromote#$#119", "", false},              // handled: consumed, never pending
      {"0#$#x#$#56", "", false},                          // 56 without a comma: nothing at all
  };
  for (const IncomingCase& c : cases) {
    SCOPED_TRACE(c.text);
    // The callback is registered anew for each text, and the logs are cleared only after that, so
    // what is counted below comes from this one message.
    ExpectPending();
    calls.Clear();
    log().Clear();
    YxUtils::Native_Callback(c.text);
    EXPECT_EQ(calls.Joined(), c.expected_calls);
    EXPECT_EQ(log().Count(eng::LogLevel::Error) > 0, c.error_logged);
    EXPECT_TRUE(layer->Calls().empty());
  }
}

TEST_F(NativeBridgeTest, PendingCallbackStaysUntilReplacedAndAMessageBoxEmptiesIt) {
  ExpectPending();
  YxUtils::Native_Callback("5#$#Y#$#3");
  // The callback is not used up by its first answer; a second message with the same tag and action
  // reaches it again.
  YxUtils::Native_Callback("5#$#N#$#3");
  EXPECT_EQ(calls.Joined(), "pending(5,Y) pending(5,N)");
  EXPECT_TRUE(YxUtils::HasPendingCallback());
  // A message box uses the callback form too, with action 7, tag -1 and no callback, and so
  // replaces the pending one with nothing.
  YxUtils::ShowMessageBox("Title", "Saved");
  EXPECT_FALSE(YxUtils::HasPendingCallback());
  // The message that was delivered twice above is now dropped.
  YxUtils::Native_Callback("5#$#Y#$#3");
  EXPECT_EQ(calls.Joined(), "pending(5,Y) pending(5,N)");
  EXPECT_EQ(Sent(), (std::vector<std::string>{
                        "yx.utils.VnLibraryAndroidCore.android_callaction_void_callback 7 [Title|Saved] tag -1"}));
}

TEST_F(NativeBridgeTest, Action56BroadcastsOnlyToMethodsDeclaredCallableOnActiveObjects) {
  eng::Object* a = rt().CreateObject("A");
  eng::Object* b = rt().CreateObject("B");
  eng::Object* off = rt().CreateObject("Off");
  for (eng::Object* o : {a, b, off}) o->AddComponent<NoteListener>()->log = &calls;
  // The inactive object keeps its listener but is passed over, so the broadcasts below give two
  // entries and not three.
  off->SetActive(false);

  // Only the first comma parts the method name from its argument, so "OnNote,one,two" calls OnNote
  // with "one,two".
  YxUtils::Native_Callback("0#$#OnNote,one,two#$#56");
  EXPECT_EQ(calls.Joined(), "note[one,two] note[one,two]");
  calls.Clear();
  // A comma with nothing after it passes an empty text. Without any comma, as in the "OnNote"
  // message further down, no method is called.
  YxUtils::Native_Callback("0#$#OnNote,#$#56");
  EXPECT_EQ(calls.Joined(), "note[] note[]");
  calls.Clear();
  YxUtils::Native_Callback("0#$#Hidden,secret#$#56");
  YxUtils::Native_Callback("0#$#OnNote#$#56");
  EXPECT_EQ(calls.Joined(), "");
  YxUtils::Broadcast("OnPing");
  EXPECT_EQ(calls.Joined(), "ping ping");
  calls.Clear();
  // The argument is optional for the receiver: a method that takes none is called without it.
  YxUtils::Native_Callback("0#$#OnPing,ignored#$#56");
  EXPECT_EQ(calls.Joined(), "ping ping");
  // Names that match no callable method are ignored without an error.
  EXPECT_EQ(log().Count(eng::LogLevel::Error), 0u);
}

TEST_F(NativeBridgeTest, VolumeFollowsInterstitialsAndPausesButNeverOverridesTheMuteFlag) {
  eng::testing::TempFolder data;
  rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));

  // Action 119 silences the listener, 121 leaves it silent and 120 restores it. Actions 94 and 95
  // are a second pair that silences and restores.
  YxUtils::Native_Callback("0#$#src#$#119");
  EXPECT_EQ(Volume(), 0.0f);
  YxUtils::Native_Callback("0#$##$#121");
  EXPECT_EQ(Volume(), 0.0f) << "a failed interstitial does not give the sound back";
  YxUtils::Native_Callback("0#$#done#$#120");
  EXPECT_EQ(Volume(), 1.0f);
  // The source is the value of the latest message; "src" from the start of the interstitial has
  // been replaced.
  EXPECT_EQ(YxUtils::interstitialSource(), "done");
  YxUtils::Native_Callback("0#$##$#94");
  EXPECT_EQ(Volume(), 0.0f);
  YxUtils::Native_Callback("0#$##$#95");
  EXPECT_EQ(Volume(), 1.0f);

  YxSound2D::SetMute(true);  // silences the listener and stores the flag
  EXPECT_EQ(Volume(), 0.0f);
  // Both messages gave the full volume back earlier in this test, but the stored mute flag now
  // holds it at 0.
  YxUtils::Native_Callback("0#$##$#95");
  YxUtils::Native_Callback("0#$##$#120");
  EXPECT_EQ(Volume(), 0.0f);
}

TEST_F(NativeBridgeTest, EventsCarryTheDecodedValues) {
  std::vector<std::string> heard;
  YxUtils::OnShareResultCallback().Add([&](bool ok, const std::string& msg) {
    heard.push_back(std::string("share ") + (ok ? "ok " : "failed ") + msg);
  });
  YxUtils::OnRequestCameraPermissionCallback().Add(
      [&](bool granted) { heard.push_back(granted ? "granted" : "refused"); });
  YxUtils::OnOfferwallCallback().Add([&](int credits) { heard.push_back("credits " + std::to_string(credits)); });
  YxUtils::OnAdsClick().Add([&](int id) { heard.push_back("click " + std::to_string(id)); });
  // The tag or the value carries the result, depending on the action. For 999 only tag 1 means
  // success; for 6002 only a capital "Y" means granted; 91 has the credits in its tag. For 122 the
  // value splits at "|": "7|banner|x" gives id 7 and source "banner".
  for (const char* text : {"1#$#m#$#999", "0#$#m#$#999", "2#$#m#$#999", "0#$#Y#$#6002", "0#$#y#$#6002",
                           "0#$#N#$#6002", "40#$##$#91", "0#$#7|banner|x#$#122", "0#$#12#$#122"})
    YxUtils::Native_Callback(text);
  EXPECT_EQ(heard, (std::vector<std::string>{"share ok m", "share failed m", "share failed m", "granted", "refused",
                                             "refused", "credits 40", "click 7", "click 12"}));
  EXPECT_EQ(YxUtils::adClickSource(), "banner") << "a value without \"|\" leaves the source alone";

  // The source is stored even though "x" is no number, but OnAdsClick is not raised, so the list
  // stays at nine entries.
  YxUtils::Native_Callback("0#$#x|other#$#122");
  EXPECT_EQ(YxUtils::adClickSource(), "other");
  EXPECT_EQ(heard.size(), 9u);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "is not a decimal integer; OnAdsClick is not raised"));
}

TEST_F(NativeBridgeTest, EveryHandledCodeRaisesItsEventAndIsConsumedWithOrWithoutSubscribers) {
  struct Handled {
    int action;
    // Points at the accessor function that returns the event, so one loop can cover events that
    // carry no values.
    YxEvent<>& (*event)();
  };
  const Handled handled[] = {
      {74, &YxUtils::OnMoreGameButtonClickedCallback}, {81, &YxUtils::OnFullAdParentControlCallback},
      {84, &YxUtils::OnMoreGameDialogClickedCallback}, {87, &YxUtils::OnRateClickedCallback},
      {119, &YxUtils::OnInterstitialStart},            {120, &YxUtils::OnInterstitialStop},
      {121, &YxUtils::OnInterstitialFail},             {131, &YxUtils::OnShowGDPRDialog},
      {141, &YxUtils::OnFeedListShow},                 {142, &YxUtils::OnFeedListHide},
      {153, &YxUtils::OnBannerShow},                   {154, &YxUtils::OnBannerHide},
  };
  for (const Handled& h : handled) {
    SCOPED_TRACE(h.action);
    EXPECT_TRUE(YxUtils::HandleActionCallback(0, "", h.action)) << "without a subscriber";
    int raised = 0;
    // Each subscriber appends a digit, so the number shows the order: 1 and then 1 * 10 + 2 = 12.
    // The reverse order would give 21.
    const auto first = h.event().Add([&] { raised = raised * 10 + 1; });
    h.event().Add([&] { raised = raised * 10 + 2; });
    EXPECT_TRUE(YxUtils::HandleActionCallback(0, "", h.action));
    EXPECT_EQ(raised, 12) << "subscribers run in the order they subscribed";
    // Add returns a handle, and removing by it must leave the second subscriber in place.
    h.event().Remove(first);
    raised = 0;
    YxUtils::HandleActionCallback(0, "", h.action);
    EXPECT_EQ(raised, 2);
  }
  // A false result leaves the message to other steps, such as the pending callback. Action 56 is
  // among these because its broadcast happens outside HandleActionCallback.
  for (int unhandled : {3, 7, 30, 144, 56, 0, 2000})
    EXPECT_FALSE(YxUtils::HandleActionCallback(0, "", unhandled)) << unhandled;
}

TEST_F(NativeBridgeTest, MoreGamesCallbacksAndQuitReachTheApplication) {
  EXPECT_TRUE(YxUtils::HandleActionCallback(0, "", 68)) << "no application object: still handled";
  eng::Object* app_object = rt().CreateObject("App");
  app_object->AddComponent<RecordingApplication>()->log = &calls;
  for (const char* text : {"0#$##$#68", "0#$##$#69", "0#$##$#70"}) YxUtils::Native_Callback(text);
  // Actions 68, 69 and 70 arrive as the event values 0, 1 and 2.
  EXPECT_EQ(calls.Joined(), "moregame0 moregame1 moregame2");

  EXPECT_FALSE(layer->QuitRequested());
  // Action 16 asks for the quit whatever its tag and value say; the check before it shows that the
  // three earlier messages did not.
  YxUtils::Native_Callback("123#$#whatever#$#16");
  EXPECT_TRUE(layer->QuitRequested());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Info, "----ACTION_VOID_CONFIRM_QUIT>>..退出"));
}

TEST_F(NativeBridgeTest, MessagesArriveAtTheLibraryObjectAtTheStartOfTheNextFrame) {
  std::vector<std::string> heard;
  YxUtils::OnInterstitialStart().Add([&] { heard.push_back("start at frame " + std::to_string(clock().FrameCount())); });

  // No library object exists yet, so the next frame drops this message with a warning. It is not
  // kept for later: only the message posted after the object is made raises the event.
  layer->Post(eng::native::kCallbackMessage, "0#$#early#$#119");
  Frames(1);
  EXPECT_TRUE(heard.empty());
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "Native message Native_Callback lost"));

  MakeLibraryObject();
  eng::Object* app_object = rt().CreateObject("App");
  app_object->AddComponent<RecordingApplication>()->log = &calls;
  layer->Post(eng::native::kCallbackMessage, "0#$#ad#$#119");
  layer->Post(eng::native::kForegroundMessage);
  layer->Post(eng::native::kBackgroundMessage);
  // An empty text still counts as one part, which is the number the error below reports.
  layer->Post(eng::native::kCallbackMessage, "");  // not a message: logged, nothing else
  EXPECT_TRUE(heard.empty()) << "nothing is delivered before the frame";
  Frames(1);
  // The two calls of Frames(1) put this delivery in frame 2; an event at frame 1 would mean the
  // lost message had got through.
  EXPECT_EQ(heard, (std::vector<std::string>{"start at frame 2"}));
  EXPECT_EQ(YxUtils::interstitialSource(), "ad");
  // The two messages reach the application in the order they were posted.
  EXPECT_EQ(calls.Joined(), "foreground background");
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "1 parts"));
}

}  // namespace
