#pragma once
// The project settings asset and the generic reader of settings assets.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/app/framework_runtime.h"
#include "framework/app/platform_stand_ins.h"
#include "framework/text/resource_texts.h"

namespace VENKO {

struct keyValuePair {
  std::string key;
  std::string value;
  bool operator==(const keyValuePair&) const = default;
};

struct SettingAsset {
  SystemLanguage Language = SystemLanguage::English;
  // Key: an icon name, "_" and the channels the entry is meant for; value: the link to open.
  std::vector<keyValuePair> PromoteGames;
  bool IsEducationalApp = false;
  bool showVenkoGameCode = true;
  bool IsParentControlEnable = false;
  // The AES-256 key of XmlSaver files: 32 bytes (32 decimal digits). The default is the key
  // such files were always written with, so they still open.
  static constexpr const char* kDefaultXmlSaverKey = "60418293750618240395716284950371";
  std::string XmlSaverKey = kDefaultXmlSaverKey;

  // The asset from its JSON form ({"Language": "English", "PromoteGames": [{"key": ..,
  // "value": ..}], "IsEducationalApp": false, ...}); members left out keep the values of a new
  // asset. None, with an error naming `path` and the member, when the text does not fit.
  static std::optional<SettingAsset> FromSettingsText(std::string_view text, std::string_view path);
};

// The one asset of type ASSET_T, read from the resources on first use and kept for the run.
// READER_T names its resource path.
template <class READER_T, class ASSET_T>
class IScriptableObjectReader {
 public:
  virtual ~IScriptableObjectReader() = default;
  virtual std::string ScriptableObjectAssetNameInResources() const = 0;

  // The asset; nullptr (error logged) when it is missing, and the next read looks again.
  static const ASSET_T* ScriptableObject();

 private:
  struct Cache {
    std::optional<ASSET_T> s_asset;
  };
  static inline const READER_T s_reader{};
};

class SettingReader : public IScriptableObjectReader<SettingReader, SettingAsset> {
 public:
  std::string ScriptableObjectAssetNameInResources() const override { return "SettingAsset"; }
};

template <class READER_T, class ASSET_T>
const ASSET_T* IScriptableObjectReader<READER_T, ASSET_T>::ScriptableObject() {
  Cache& cache = FrameworkState<Cache>();
  if (!cache.s_asset) {
    const std::string path = s_reader.ScriptableObjectAssetNameInResources();
    const FrameworkResourceTexts& resources = FrameworkState<FrameworkResourceTexts>();
    const std::optional<std::string> text =
        resources.settings_asset ? resources.settings_asset(path) : std::nullopt;
    if (!text) {
      eng::LogError("Resources 资源目录中无法找到 配置文件 -> " + path);
      return nullptr;
    }
    cache.s_asset = ASSET_T::FromSettingsText(*text, path);
  }
  return cache.s_asset ? &*cache.s_asset : nullptr;
}

}  // namespace VENKO

// Makes the text table's language follow the settings asset's Language.
void InstallSettingsLanguageSource();
