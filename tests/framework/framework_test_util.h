#pragma once
// The fixture of the framework tests: a runtime prepared as the game prepares it, with the
// scripted native layer, and helpers to read back what went out to it.

#include <memory>
#include <string>
#include <vector>

#include "app/game_setup.h"
#include "engine/platform/preferences.h"
#include "engine/platform/scripted_native_layer.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/temp_folder.h"
#include "framework/native/yx_native_delegate.h"

namespace framework_test {

// One call out as "<class>.<method> <code> [<param>]", with " tag <n>" for the callback form.
inline std::string Describe(const eng::NativeTraffic& t) {
  std::string s = t.class_name + "." + t.method + " " + std::to_string(t.code) + " [" + t.param + "]";
  if (t.tag) s += " tag " + std::to_string(*t.tag);
  return s;
}

class FrameworkTest : public eng::testing::EngineTest {
 protected:
  FrameworkTest() {
    auto scripted = std::make_unique<eng::ScriptedNativeLayer>();
    layer = scripted.get();
    rt().GetServices().Install<eng::NativeLayer>(std::move(scripted));
    rt().GetServices().Install(std::make_unique<eng::Preferences>(data.Path()));
    tiara::InstallGame(rt());
  }

  // The persistent library object with its native receiver, as start-up makes it.
  eng::Object* MakeLibraryObject() {
    eng::Object* library = rt().CreateObject(std::string(eng::native::kReceiverObject));
    library->AddComponent<YxNativeDelegate>();
    rt().MarkPersistent(library);
    return library;
  }

  std::vector<std::string> Sent() const {
    std::vector<std::string> out;
    for (const auto& call : layer->Calls()) out.push_back(Describe(call));
    return out;
  }

  eng::testing::TempFolder data;  // the data folder of the preferences store
  eng::ScriptedNativeLayer* layer = nullptr;
};

}  // namespace framework_test
