/*
 * Converts language values to names and back through one table, so the two directions cannot
 * disagree.
 */
#include "framework/app/platform_stand_ins.h"

#include <array>
#include <utility>

namespace {

// The count is written by hand: a new row needs it raised. A count above the number of rows would
// leave entries of Unknown with an empty name.
constexpr std::array<std::pair<SystemLanguage, std::string_view>, 14> kNames = {{
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Arabic, "Arabic"},
}};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  for (const auto& [value, name] : kNames)
    if (value == language) return name;
  // Reached only by a value without a row, such as an integer cast to the enum.
  return "Unknown";
}

std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name) {
  // The match is case-sensitive: "english" gives nullopt, while "Unknown" is found and gives a
  // value.
  for (const auto& [value, text] : kNames)
    if (text == name) return value;
  return std::nullopt;
}
