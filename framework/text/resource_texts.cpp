/*
 * Builds the two readers over the engine's resources. Each captures the runtime's address and
 * looks the resource up anew on each call, so the runtime must outlive the returned readers.
 */
#include "framework/text/resource_texts.h"

#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"

FrameworkResourceTexts EngineResourceTexts(eng::Runtime& rt) {
  eng::Runtime* runtime = &rt;
  FrameworkResourceTexts texts;
  texts.text_asset = [runtime](std::string_view path) -> std::optional<std::string> {
    auto& resources = eng::Resources::Of(*runtime);
    // Existence is asked for this asset kind first; a load that gives nothing also ends as none,
    // so callers have one failure case.
    if (!resources.Exists(path, eng::TextAsset::AssetKind())) return std::nullopt;
    auto* asset = resources.Load<eng::TextAsset>(path);
    if (!asset) return std::nullopt;
    return std::string(asset->Text());
  };
  texts.settings_asset = [runtime](std::string_view path) -> std::optional<std::string> {
    auto& resources = eng::Resources::Of(*runtime);
    if (!resources.Exists(path, eng::SettingsAsset::AssetKind())) return std::nullopt;
    auto* asset = resources.Load<eng::SettingsAsset>(path);
    if (!asset) return std::nullopt;
    return asset->Values().dump();
  };
  return texts;
}
