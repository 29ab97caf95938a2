// The settings asset as the game reads it from its JSON text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/log.h"
#include "framework/data/setting_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (eng::Log::Current().SetEcho(false), true);
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto asset = VENKO::SettingAsset::FromSettingsText(text, "fuzz");
  if (asset) {
    std::size_t total = asset->XmlSaverKey.size();
    for (const auto& entry : asset->PromoteGames) total += entry.key.size() + entry.value.size();
    if (total > size + VENKO::SettingAsset().XmlSaverKey.size()) __builtin_trap();  // nothing made up
  }
  return 0;
}
