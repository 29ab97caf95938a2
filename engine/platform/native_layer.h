#pragma once
// The native layer: static calls out by native class and method name with an integer action
// code and one text, and messages back by method name. On the device it is the platform's own
// code; here it is a stand-in (ScriptedNativeLayer for tests, DesktopNativeLayer for the app).
// The codes and their meanings belong to the game; the layer only carries them.

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

namespace native {
// The classes and static methods the native layer offers.
inline constexpr std::string_view kCoreClass = "yx.utils.VnLibraryAndroidCore";
inline constexpr std::string_view kAdClass = "com.venko.jni.AdUtils";
inline constexpr std::string_view kChannelClass = "com.venko.jni.ChannelUtils";
inline constexpr std::string_view kCoreVoid = "android_callaction_void";               // (int, text)
inline constexpr std::string_view kCoreQuery = "android_callaction_retstring";         // (int, text) -> text
inline constexpr std::string_view kCoreVoidCallback = "android_callaction_void_callback";  // (int, int, text)
inline constexpr std::string_view kAdVoid = "android_call_action_void";                // (int, text)
inline constexpr std::string_view kChannelQuery = "android_call_action_return_string";  // (int, text) -> text

// Incoming messages, addressed by method name to the receiver object.
inline constexpr std::string_view kReceiverObject = "_VnLibraryCore_";
inline constexpr std::string_view kCallbackMessage = "Native_Callback";  // one text
inline constexpr std::string_view kForegroundMessage = "ApplicationWillEnterForeground";
inline constexpr std::string_view kBackgroundMessage = "ApplicationDidEnterBackground";
}  // namespace native

enum class NativeDirection { Out, In };

// One call out or one message in, as recorded and as the listener sees it.
struct NativeTraffic {
  NativeDirection dir = NativeDirection::Out;
  std::string class_name;   // out only
  std::string method;       // the static method, or the incoming message's name
  int code = 0;             // out only: the action code
  std::optional<int> tag;   // the callback form only
  std::string param;        // out: the parameter text; in: the message's text
  bool query = false;       // out: a call that answers text
  std::optional<std::string> answer;  // queries: none when no answer came (not the same as "")
};

struct NativeMessage {
  std::string method;
  std::string text;
};

class NativeLayer {
 public:
  using Listener = std::function<void(const NativeTraffic&)>;

  virtual ~NativeLayer() = default;

  // Outgoing static calls `class_name`.`method`(code, param) and (code, tag, param). A class
  // and method the native layer does not offer in that form log an error and do nothing.
  void CallStatic(std::string_view class_name, std::string_view method, int code,
                  std::string_view param);
  void CallStatic(std::string_view class_name, std::string_view method, int code, int tag,
                  std::string_view param);
  // Outgoing query; blocks until the native layer answers. None: no answer came.
  std::optional<std::string> CallStaticString(std::string_view class_name,
                                              std::string_view method, int code,
                                              std::string_view param);

  // Incoming messages wait here (posted from any thread) until the runtime takes them at the
  // start of its next frame, in the order they were posted.
  void Post(std::string_view method, std::string_view text = {});
  std::vector<NativeMessage> TakeIncoming();

  // The application asked to quit; the runtime ends the run when it sees this.
  void Quit() { quit_requested_ = true; }
  bool QuitRequested() const { return quit_requested_; }

  // True when the platform says `folder` is one of its own (its cache, its album), where the
  // game may write though the folder lies outside the data folder. None by default.
  virtual bool OwnsFolder(const std::filesystem::path& folder) const;

  // Told of every call out (after its answer) and every message in (as the runtime takes it).
  void SetListener(Listener listener) { listener_ = std::move(listener); }

 protected:
  virtual void OnCall(const NativeTraffic& call) = 0;  // a one-way call, either form
  virtual std::optional<std::string> OnQuery(const NativeTraffic& call) = 0;
  // A call to a class or method the native layer does not offer (already logged).
  virtual void OnUnknownCall(const NativeTraffic& /*call*/) {}

 private:
  std::optional<std::string> Dispatch(NativeTraffic call, bool with_tag);

  Listener listener_;
  bool quit_requested_ = false;
  std::mutex incoming_mutex_;
  std::vector<NativeMessage> incoming_;
};

}  // namespace eng
