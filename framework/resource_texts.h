#pragma once
// How the framework reads its resources by path until the engine's resources module lands:
// the text of a text asset ("words") and the JSON of a settings asset ("SettingAsset"), each
// none when the resource does not exist. A per-run service; without readers installed every
// resource reads as missing.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct FrameworkResourceTexts {
  using Reader = std::function<std::optional<std::string>(std::string_view resource_path)>;
  Reader text_asset;
  Reader settings_asset;
};

// Readers over a content folder: a text asset is "<root>/<path>.txt", a settings asset
// "<root>/<path>.settings.json". A path that leaves the folder reads as missing (error logged).
FrameworkResourceTexts ContentFolderResourceTexts(std::filesystem::path root);
