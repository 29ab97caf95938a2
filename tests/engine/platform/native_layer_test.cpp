#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/platform/desktop_native_layer.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/testing/log_capture.h"
#include "engine/testing/temp_folder.h"

namespace eng {
namespace {
using native::kAdClass;
using native::kChannelClass;
using native::kCoreClass;
using testing::LogCapture;

// Writes one line per event, such as "out Class.method 3 [Title|Message] tag 7". The tag appears
// only when there is one, and a query ends in a quoted answer or in "none", so an empty answer and
// a missing one read differently.
std::string Describe(const NativeTraffic& t) {
  std::string s = (t.dir == NativeDirection::Out ? "out " : "in ") + t.class_name + "." + t.method +
                  " " + std::to_string(t.code) + " [" + t.param + "]";
  if (t.tag) s += " tag " + std::to_string(*t.tag);
  if (t.query) s += t.answer ? " -> \"" + *t.answer + "\"" : " -> none";
  return s;
}

std::vector<std::string> Describe(const std::vector<NativeTraffic>& traffic) {
  std::vector<std::string> out;
  for (const auto& t : traffic) out.push_back(Describe(t));
  return out;
}

TEST(ScriptedNativeLayer, RecordsEveryCallInOrderAndTellsNoAnswerFromTheEmptyText) {
  ScriptedNativeLayer layer;
  std::vector<NativeTraffic> heard;
  layer.SetListener([&](const NativeTraffic& t) { heard.push_back(t); });
  layer.SetAnswer(126, "KESU");
  layer.SetAnswer(105, "");
  // Scripting "no answer" and scripting nothing, as for 18 below, both return nullopt here. They
  // differ only in strict mode, where the unscripted one is a failure.
  layer.SetAnswer(112, std::nullopt);

  layer.CallStatic(kCoreClass, native::kCoreVoid, 43, "useCamera");
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 126, ""), "KESU");
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 105, ""), std::string());
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 112, ""), std::nullopt);
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 18, ""), std::nullopt);
  layer.CallStatic(kCoreClass, native::kCoreVoidCallback, 3, 7, "Title|Message");
  layer.CallStatic(kAdClass, native::kAdVoid, 2000, "1");
  layer.SetAnswer(1402, "english");
  EXPECT_EQ(layer.CallStaticString(kChannelClass, native::kChannelQuery, 1402, ""), "english");

  const std::vector<std::string> expected = {
      "out yx.utils.VnLibraryAndroidCore.android_callaction_void 43 [useCamera]",
      "out yx.utils.VnLibraryAndroidCore.android_callaction_retstring 126 [] -> \"KESU\"",
      "out yx.utils.VnLibraryAndroidCore.android_callaction_retstring 105 [] -> \"\"",
      "out yx.utils.VnLibraryAndroidCore.android_callaction_retstring 112 [] -> none",
      "out yx.utils.VnLibraryAndroidCore.android_callaction_retstring 18 [] -> none",
      "out yx.utils.VnLibraryAndroidCore.android_callaction_void_callback 3 [Title|Message] tag 7",
      "out com.venko.jni.AdUtils.android_call_action_void 2000 [1]",
      "out com.venko.jni.ChannelUtils.android_call_action_return_string 1402 [] -> \"english\"",
  };
  EXPECT_EQ(Describe(layer.Calls()), expected);
  // The listener hears each call with its answer already filled in, the same as the stored record.
  EXPECT_EQ(Describe(heard), expected);
  EXPECT_EQ(layer.CallsWithCode(105).size(), 1u);
  EXPECT_TRUE(layer.Failures().empty());  // not strict: the unscripted 18 is no failure
}

TEST(ScriptedNativeLayer, StrictModeAndUnknownMethodsReportFailures) {
  ScriptedNativeLayer layer;
  layer.SetStrict(true);
  layer.SetAnswer(136, std::nullopt);  // scripted "no answer" is not a failure
  LogCapture log;
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 136, "2"), std::nullopt);
  EXPECT_TRUE(layer.Failures().empty());
  // Code 33 has no script, which strict mode reports; it is the first of the four failures.
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreQuery, 33, ""), std::nullopt);
  // Wrong method, wrong class, wrong form: each a failure, none reaches an answer.
  layer.CallStatic(kCoreClass, "android_callaction_Void", 14, "");
  layer.CallStatic(kAdClass, native::kCoreVoid, 14, "");
  // An answer is set for 64 so that the missing result can come only from asking a void method for
  // text, not from a missing script.
  layer.SetAnswer(64, "Y");
  EXPECT_EQ(layer.CallStaticString(kCoreClass, native::kCoreVoid, 64, ""), std::nullopt);
  ASSERT_EQ(layer.Failures().size(), 4u);
  EXPECT_NE(layer.Failures()[0].find("code 33"), std::string::npos);
  EXPECT_NE(layer.Failures()[1].find("android_callaction_Void"), std::string::npos);
  EXPECT_EQ(log.Count(LogLevel::Error), 4u);
  // Failed calls are recorded too: 136, 33, the two with 14, and 64 make five, and all but 136 are
  // failures.
  EXPECT_EQ(layer.Calls().size(), 5u);
}

// The listener hears a message when it is taken and not when it is posted, so the traffic log
// shows when the game saw it. Incoming messages carry no class and no code, hence "in ." and 0.
TEST(NativeLayer, IncomingMessagesWaitUntilTakenInOrder) {
  ScriptedNativeLayer layer;
  std::vector<std::string> heard;
  layer.SetListener([&](const NativeTraffic& t) { heard.push_back(Describe(t)); });
  layer.Post(native::kCallbackMessage, "0#$#1#$#16");
  layer.Post(native::kBackgroundMessage);
  layer.Post(native::kCallbackMessage, "3#$##$#999");
  EXPECT_TRUE(heard.empty());
  auto taken = layer.TakeIncoming();
  ASSERT_EQ(taken.size(), 3u);
  EXPECT_EQ(taken[0].method, "Native_Callback");
  EXPECT_EQ(taken[0].text, "0#$#1#$#16");
  EXPECT_EQ(taken[1].method, "ApplicationDidEnterBackground");
  EXPECT_EQ(taken[1].text, "");
  EXPECT_EQ(taken[2].text, "3#$##$#999");
  EXPECT_EQ(heard, (std::vector<std::string>{"in .Native_Callback 0 [0#$#1#$#16]",
                                             "in .ApplicationDidEnterBackground 0 []",
                                             "in .Native_Callback 0 [3#$##$#999]"}));
  // Taking hands over the whole queue and leaves it empty, so a message is not delivered twice.
  EXPECT_TRUE(layer.TakeIncoming().empty());
  EXPECT_FALSE(layer.QuitRequested());
  layer.Quit();
  EXPECT_TRUE(layer.QuitRequested());
}

TEST(DesktopNativeLayer, AnswersAsAPhoneOfTheChannelWithoutAdsOrNetwork) {
  testing::TempFolder data, temp;
  Folders folders;
  folders.data = data.Path();
  folders.temporary = temp.Path();
  DesktopNativeLayer layer(folders);
  // Shortens the text queries to the core class, which differ only in code and parameter.
  auto core = [&](int code, std::string_view param = "") {
    return layer.CallStaticString(kCoreClass, native::kCoreQuery, code, param);
  };
  EXPECT_EQ(core(126), "KESU");
  EXPECT_EQ(core(36), "N");
  EXPECT_EQ(core(136, "2"), "Y");
  EXPECT_EQ(core(40), temp.Path().string() + "/");  // ready for a file name, as on a phone
  EXPECT_EQ(layer.CallStaticString(kChannelClass, native::kChannelQuery, 1402, ""), "english");
  const auto album = core(5, "Tiara");
  ASSERT_TRUE(album.has_value());
  EXPECT_EQ(*album, (data / "Album" / "Tiara").string());
  EXPECT_TRUE(std::filesystem::is_directory(*album));
  // The folders it answers are its own; the rest of the data folder and beyond are not.
  EXPECT_TRUE(layer.OwnsFolder(*album));
  EXPECT_TRUE(layer.OwnsFolder(temp / "sub"));
  EXPECT_FALSE(layer.OwnsFolder(data.Path()));
  // Three steps up from data/Album/Tiara end in the parent of the data folder. The path still
  // begins with an owned folder, so comparing the beginnings alone would accept it.
  EXPECT_FALSE(layer.OwnsFolder(*album + "/../../.."));
  EXPECT_FALSE(layer.OwnsFolder("/etc"));
  {
    LogCapture log;
    // The album name comes from the caller, so one that climbs out of the album folder gets no
    // answer. This and the unknown code 9999 together log one error and one warning.
    EXPECT_EQ(core(5, "../../outside"), std::nullopt);
    EXPECT_EQ(core(9999), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
  }
  // Every query of the table answers.
  for (const auto& entry : kDesktopAnswers) {
    // Entries of this kind reply through a later incoming message, not through a return value, so
    // there is no text to check here.
    if (entry.reply == DesktopReply::Callback) continue;
    auto method = entry.class_name == kCoreClass ? native::kCoreQuery : native::kChannelQuery;
    EXPECT_TRUE(layer.CallStaticString(entry.class_name, method, entry.code, "x").has_value())
        << entry.code;
  }
  // Quitting is confirmed and a yes/no dialog answers yes, both by the next frame.
  layer.CallStatic(kCoreClass, native::kCoreVoid, 16, "");
  layer.CallStatic(kCoreClass, native::kCoreVoidCallback, 3, 42, "Quit?|Really");
  layer.CallStatic(kCoreClass, native::kCoreVoid, 14, "");
  auto incoming = layer.TakeIncoming();
  ASSERT_EQ(incoming.size(), 2u);
  EXPECT_EQ(incoming[0].method, "Native_Callback");
  // The last field repeats the code that was called, 16. In the dialog's reply the first field is
  // the tag 42 passed with the call, which tells the caller which question the Y belongs to. Code
  // 14 brings no message, so two arrive for three calls.
  EXPECT_EQ(incoming[0].text, "0#$#1#$#16");
  EXPECT_EQ(incoming[1].text, "42#$#Y#$#3");
}

}  // namespace
}  // namespace eng
