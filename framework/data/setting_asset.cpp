/*
 * Turns the JSON text of the settings asset into a checked SettingAsset and hands its language to
 * the text table. FromSettingsText parses the text and passes the root object through a chain of
 * small readers. A reader leaves its target untouched when the member is absent and reports a bad
 * value through Fault, so one wrong member costs the whole asset. The language source goes through
 * SettingReader, which keeps the parsed asset.
 */
#include "framework/data/setting_asset.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "catalogue/strings_template.h"
#include "engine/core/log_excerpt.h"
#include "engine/core/nesting.h"

namespace VENKO {
namespace {

using nlohmann::json;

bool Fault(std::string_view path, const std::string& what) {
  eng::LogError("Settings asset " + std::string(path) + ": " + what);
  return false;
}

bool ReadBool(const json& root, const char* name, bool& out, std::string_view path) {
  const auto it = root.find(name);
  if (it == root.end()) return true;
  if (!it->is_boolean()) return Fault(path, std::string(name) + " is not true or false");
  out = it->get<bool>();
  return true;
}

bool ReadLanguage(const json& root, SystemLanguage& out, std::string_view path) {
  const auto it = root.find("Language");
  if (it == root.end()) return true;
  // A value that is not a string takes the same way out as an unknown name: none, then the error.
  const std::optional<SystemLanguage> language =
      it->is_string() ? ParseSystemLanguage(it->get<std::string>()) : std::nullopt;
  if (!language) return Fault(path, "Language " + eng::LogExcerpt(it->dump()) + " is not a language name");
  out = *language;
  return true;
}

bool ReadPromoteGames(const json& root, std::vector<keyValuePair>& out, std::string_view path) {
  const auto it = root.find("PromoteGames");
  if (it == root.end()) return true;
  if (!it->is_array()) return Fault(path, "PromoteGames is not a list");
  for (std::size_t i = 0; i < it->size(); ++i) {
    const json& entry = (*it)[i];
    const std::string where = "PromoteGames[" + std::to_string(i) + "]";
    // The order of the tests matters: indexing a const object with a missing key is undefined, so
    // contains has to come first.
    if (!entry.is_object() || !entry.contains("key") || !entry.contains("value") || !entry["key"].is_string() ||
        !entry["value"].is_string())
      return Fault(path, where + " is not an entry with the texts key and value");
    out.push_back({entry["key"].get<std::string>(), entry["value"].get<std::string>()});
  }
  return true;
}

// The length is measured in bytes, as XmlSaver does for its own key, so a letter outside ASCII
// counts for more than one.
bool ReadKey(const json& root, std::string& out, std::string_view path) {
  const auto it = root.find("XmlSaverKey");
  if (it == root.end()) return true;
  // The key is never echoed into the log.
  if (!it->is_string() || it->get<std::string>().size() != 32)
    return Fault(path, "XmlSaverKey is not a text of 32 bytes");
  out = it->get<std::string>();
  return true;
}

}  // namespace

std::optional<SettingAsset> SettingAsset::FromSettingsText(std::string_view text, std::string_view path) {
  // Measured before the parse: a value is printed into the log by recursion.
  if (eng::JsonNesting(text) > eng::kMaxJsonNesting) {
    Fault(path, "arrays and objects nest deeper than " + std::to_string(eng::kMaxJsonNesting) + " levels");
    return std::nullopt;
  }
  // With exceptions switched off, malformed text comes back as a discarded value, which the next
  // test turns into a logged error.
  const json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Fault(path, "the text is not a JSON object");
    return std::nullopt;
  }
  // Used only for the warning below. A member that gains a reader has to be listed here too, or it
  // is read and still reported as unknown.
  static constexpr std::string_view kMembers[] = {"Language", "PromoteGames", "IsEducationalApp",
                                                  "showVenkoGameCode", "IsParentControlEnable", "XmlSaverKey"};
  for (const auto& [name, value] : root.items())
    if (std::find(std::begin(kMembers), std::end(kMembers), name) == std::end(kMembers))
      eng::LogWarning("Settings asset " + std::string(path) + ": unknown member " + eng::LogExcerpt(name) + " is ignored");
  SettingAsset asset;
  // The chain stops at the first reader that fails, so one error is logged and the half-filled
  // asset is dropped.
  const bool ok = ReadLanguage(root, asset.Language, path) && ReadPromoteGames(root, asset.PromoteGames, path) &&
                  ReadBool(root, "IsEducationalApp", asset.IsEducationalApp, path) &&
                  ReadBool(root, "showVenkoGameCode", asset.showVenkoGameCode, path) &&
                  ReadBool(root, "IsParentControlEnable", asset.IsParentControlEnable, path) &&
                  ReadKey(root, asset.XmlSaverKey, path);
  if (!ok) return std::nullopt;
  return asset;
}

}  // namespace VENKO

void InstallSettingsLanguageSource() {
  StringsTemplate::SetLanguageSource([]() -> std::optional<std::string> {
    // Without a current runtime the answer is none before the settings reader is touched.
    if (!eng::Runtime::Current()) return std::nullopt;
    const VENKO::SettingAsset* asset = VENKO::SettingReader::ScriptableObject();
    if (!asset) return std::nullopt;
    return std::string(SystemLanguageName(asset->Language));
  });
}
