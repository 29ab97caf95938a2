/*
 * Keeps each text in Chinese and English and fills the table with one of them. FillTable asks the
 * installed source for the language, so the source must be set before the table is built; a later
 * change does not touch records already made.
 */
#include "catalogue/strings_template.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

namespace {

struct Row {
  std::string_view key, chinese, english;
};

constexpr Row kRows[] = {
    {"HeartTip", "心心已经够了哦，快去约会吧！", "Hey, you've got just enough hearts for a date!"},
};

// A local static exists from its first use, so a source can be installed even during static
// initialization.
StringsTemplate::LanguageSource& Source() {
  static StringsTemplate::LanguageSource source;
  return source;
}

}  // namespace

void StringsTemplate::SetLanguageSource(LanguageSource source) { Source() = std::move(source); }

bool StringsTemplate::IsChineseLanguage(std::string_view languageName) {
  constexpr std::string_view kChinese = "chinese";
  // Lengths must match too: "CHINESE" passes, "ChineseSimplified" does not.
  return std::equal(
      languageName.begin(), languageName.end(), kChinese.begin(), kChinese.end(),
      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

void StringsTemplate::FillTable(CatalogueTable<StringsTemplate>& table) {
  bool chinese = false;
  if (Source()) {
    const std::optional<std::string> language = Source()();
    if (language) {
      chinese = IsChineseLanguage(*language);
    } else {
      eng::LogWarning("StringsTemplate: the settings cannot be read; texts are in English");
    }
  }
  for (const Row& row : kRows) {
    StringsTemplate record;
    record.key = row.key;
    record.text = chinese ? row.chinese : row.english;
    table.Add(std::move(record));
  }
}
