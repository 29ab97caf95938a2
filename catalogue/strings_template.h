#pragma once
// Texts by key, in the language the settings ask for when the table is built.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "catalogue/catalogue.h"

class StringsTemplate : public Catalogue<StringsTemplate> {
 public:
  std::string key;
  std::string text;  // in the language chosen when the table was built

  // Supplies the name of the settings' language value ("Chinese", "ChineseSimplified",
  // "English", ...), or nullopt when the settings cannot be read. The framework installs it;
  // until then, and after SetLanguageSource(nullptr), the language is "English".
  using LanguageSource = std::function<std::optional<std::string>()>;
  static void SetLanguageSource(LanguageSource source);

  // True when the language value selects the Chinese texts: only the plain Chinese value does.
  static bool IsChineseLanguage(std::string_view languageName);

  static constexpr std::string_view kTableName = "StringsTemplate";
  // Asks the language source once, then adds every row in that language. Unreadable settings
  // give English with a warning.
  static void FillTable(CatalogueTable<StringsTemplate>& table);
};
