/*
 * Translates between pages and their names through one table, searched from the front in both
 * directions, so the two functions cannot disagree about a listed page.
 */
#include "framework/scene_flow/page_number.h"

#include <array>
#include <utility>

namespace {

// A new page needs a row here and a larger array size. Without the row PageName returns its
// number, which is no scene name, and PageFromName finds nothing.
constexpr std::array<std::pair<PageNumber, std::string_view>, 11> kNames = {{
    {PageNumber::None, "None"},
    {PageNumber::TitleCg, "TitleCg"},
    {PageNumber::P001, "P001"},
    {PageNumber::P002, "P002"},
    {PageNumber::P003, "P003"},
    {PageNumber::P005, "P005"},
    {PageNumber::P004, "P004"},
    {PageNumber::PhotoScene, "PhotoScene"},
    {PageNumber::EatScene, "EatScene"},
    {PageNumber::DanceScene, "DanceScene"},
    {PageNumber::Main, "Main"},
}};

}  // namespace

std::string PageName(PageNumber page) {
  for (const auto& [value, name] : kNames)
    if (value == page) return std::string(name);
  return std::to_string(static_cast<std::int32_t>(page));
}

std::optional<PageNumber> PageFromName(std::string_view name) {
  for (const auto& [value, page_name] : kNames)
    if (page_name == name) return value;
  return std::nullopt;
}
