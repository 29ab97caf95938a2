#pragma once
// The scene pages. The name of a page is also the name of its scene; the makeover pages are
// numbered in the order of the makeover cycle, so P005 comes before P004.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class PageNumber : std::int32_t {
  None = 0,
  TitleCg = 1,
  P001 = 2,
  P002 = 3,
  P003 = 4,
  P005 = 5,
  P004 = 6,
  PhotoScene = 7,
  EatScene = 8,
  DanceScene = 9,
  Main = 10,
};

// The page's name ("P003"); a value outside the enumeration reads as its number ("11").
std::string PageName(PageNumber page);
// The page of that name, or none.
std::optional<PageNumber> PageFromName(std::string_view name);
