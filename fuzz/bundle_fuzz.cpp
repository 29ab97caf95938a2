// Bundle files and bundle manifests from outside: the first byte picks which, the rest is the
// text. A bundle that reads is written back and read again; a manifest that reads is checked
// as the updater checks it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/res/bundle_archive.h"
#include "services/bundles/assets_bundle_manifest.h"
#include "services/bundles/assets_bundle_path_setting.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  if (data[0] % 2 == 0) {
    std::string error;
    if (std::optional<eng::BundleArchive> archive = eng::BundleArchive::Parse(text, error)) {
      std::optional<eng::BundleArchive> again = eng::BundleArchive::Parse(archive->ToJson(), error);
      if (!again || again->Paths() != archive->Paths()) __builtin_trap();
    }
    return 0;
  }
  AssetsBundleManifest manifest;
  try {
    manifest.Serialize(text);
  } catch (const std::invalid_argument&) {
    return 0;
  }
  std::string why;
  for (const auto& [key, info] : manifest.ResHashValues()) (void)AssetsBundlePathSetting::IsBundleKey(key, why);
  AssetsBundleManifest again;
  again.Serialize(manifest.ToJson());
  if (again.ResHashValues() != manifest.ResHashValues()) __builtin_trap();
  return 0;
}
