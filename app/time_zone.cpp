/*
 * Gives offsets from UTC in minutes, positive to the east, either from the machine's own zone or
 * from text such as "UTC+5:30".
 */
#include "app/time_zone.h"

#include <cctype>
#include <ctime>
#include <string>

namespace tiara {

int MachineUtcOffsetMinutes(std::chrono::system_clock::time_point when) {
  const std::time_t t = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  // tm_gmtoff is in seconds and includes daylight saving time in force at `when`.
  return static_cast<int>(local.tm_gmtoff / 60);
}

std::optional<int> ParseUtcOffsetMinutes(std::string_view text) {
  if (text.starts_with("UTC")) text.remove_prefix(3);
  if (text.empty() || text == "Z") return 0;
  if (text.front() != '+' && text.front() != '-') return std::nullopt;
  const int sign = text.front() == '-' ? -1 : 1;
  text.remove_prefix(1);
  std::string digits;
  bool colon = false;
  for (char c : text) {
    if (c == ':' && !colon && (digits.size() == 1 || digits.size() == 2)) {
      colon = true;
      // Pads the hour so that "5:30" becomes 0530 and fits the four-digit case.
      if (digits.size() == 1) digits.insert(digits.begin(), '0');
      continue;
    }
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    digits += c;
  }
  int hours = 0, minutes = 0;
  // One or two digits are hours alone. "+530" has three and is refused, as is "+5:".
  if (!colon && digits.size() <= 2 && !digits.empty()) {
    hours = std::stoi(digits);
  } else if (digits.size() == 4) {
    hours = std::stoi(digits.substr(0, 2));
    minutes = std::stoi(digits.substr(2));
  } else {
    return std::nullopt;
  }
  // +14:00 is 840 minutes and passes; 14:01 does not.
  if (minutes >= 60 || hours * 60 + minutes > 14 * 60) return std::nullopt;
  // The sign covers the minutes too: "-3:30" is -210.
  return sign * (hours * 60 + minutes);
}

}  // namespace tiara
