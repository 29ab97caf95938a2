// Incoming native callback texts, parsed and dispatched as the library object receives them:
// every handled action, the pending callback, and broadcasts by name.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/game_setup.h"
#include "engine/core/runtime.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "framework/native/native_callback.h"
#include "framework/native/yx_native_delegate.h"
#include "framework/utils/yx_utils.h"

namespace {

class FuzzListener : public eng::Component {
  ENG_COMPONENT(FuzzListener, eng::Component)
 public:
  std::size_t heard = 0;
  static void Describe(eng::TypeBuilder<FuzzListener>& b) {
    b.Method("OnNote", &FuzzListener::OnNote).Method("OnPing", &FuzzListener::OnPing);
  }
  void OnNote(std::string text) { heard += text.size(); }
  void OnPing() { ++heard; }
};

eng::Runtime& FuzzRuntime() {
  static eng::Runtime* rt = [] {
    auto* runtime = new eng::Runtime();
    runtime->GetLog().SetEcho(false);
    runtime->GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
    // Some actions save progress (95 among them): the store a launch installs.
    std::string folder = (std::filesystem::temp_directory_path() / "tiara-fuzz-native-XXXXXX").string();
    runtime->GetServices().Install(std::make_unique<eng::Preferences>(mkdtemp(folder.data())));
    tiara::InstallGame(*runtime);
    runtime->CreateObject("_VnLibraryCore_")->AddComponent<YxNativeDelegate>();
    runtime->CreateObject("Listener")->AddComponent<FuzzListener>();
    YxUtils::OnAdsClick().Add([](int) {});
    YxUtils::OnShareResultCallback().Add([](bool, const std::string&) {});
    YxUtils::OnOfferwallCallback().Add([](int) {});
    YxUtils::OnRequestCameraPermissionCallback().Add([](bool) {});
    YxUtils::CallAction_Void_Callback(3, 1, "T|Q", [](int, const std::string&) {});
    return runtime;
  }();
  return *rt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  eng::Runtime& rt = FuzzRuntime();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto message = ParseNativeCallback(text, &error);
  if (message && message->value.size() > text.size()) __builtin_trap();
  YxUtils::Native_Callback(text);
  // The same text through the frame, as the native layer would deliver it.
  rt.GetServices().Find<eng::NativeLayer>()->Post("Native_Callback", text);
  rt.Step();
  return 0;
}
