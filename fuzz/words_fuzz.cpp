// The words file as the game reads it: lines of "key=English|||Chinese", any bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_setup.h"
#include "engine/core/runtime.h"
#include "engine/platform/scripted_native_layer.h"
#include "framework/text/i18n.h"
#include "framework/text/resource_texts.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // A run per input: the table is read once per run.
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  rt.GetServices().Install<eng::NativeLayer>(std::make_unique<eng::ScriptedNativeLayer>());
  tiara::InstallGame(rt);
  FrameworkState<FrameworkResourceTexts>().text_asset = [&](std::string_view) { return std::optional(text); };
  std::size_t total = 0;
  for (const auto& [key, pair] : I18N::mWordDic()) {
    total += key.size();
    if (pair.key != key) __builtin_trap();
    (void)I18N::Get(key);
  }
  if (total > size) __builtin_trap();
  return 0;
}
