#include "services/more_game/outbound_link.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/log.h"
#include "framework/utils/yx_utils.h"

namespace {

// The address as the native layer gets it (trimmed), its scheme lower-cased for the test.
std::string Trimmed(std::string_view url) {
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!url.empty() && blank(static_cast<unsigned char>(url.front()))) url.remove_prefix(1);
  while (!url.empty() && blank(static_cast<unsigned char>(url.back()))) url.remove_suffix(1);
  return std::string(url);
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() > prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

bool OutboundLink::IsOpenable(std::string_view url) {
  const std::string t = Trimmed(url);
  // "|||" would make the native layer read an open-in-app flag out of the address.
  if (t.find("|||") != std::string::npos) return false;
  return StartsWithNoCase(t, "https://") || StartsWithNoCase(t, "market://");
}

bool OutboundLink::Vet(std::string_view url) {
  if (IsOpenable(url)) return true;
  eng::LogError("OutboundLink: not opening \"" + std::string(url) + "\": only store links and https addresses are opened");
  return false;
}

bool OutboundLink::Open(std::string_view url) {
  if (!Vet(url)) return false;
  YxUtils::OpenURL(url, false);
  return true;
}
