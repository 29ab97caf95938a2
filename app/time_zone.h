#pragma once
// The phone's time zone for a run: this machine's, or one a test sets.

#include <chrono>
#include <optional>
#include <string_view>

namespace tiara {

// The offset of this machine's local time from UTC at `when`, in minutes (east positive).
int MachineUtcOffsetMinutes(std::chrono::system_clock::time_point when);

// "UTC" or "Z" (0), or a sign, hours and optional minutes: "-05:00", "+0530", "+8", "UTC-5",
// "UTC+05:45". None for anything else, or beyond 14 hours either way.
std::optional<int> ParseUtcOffsetMinutes(std::string_view text);

}  // namespace tiara
