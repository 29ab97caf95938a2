#pragma once
// The texts the cross-promotion requests carry that are computed, not read: times, the
// screen orientation, the device values, and the names of cached files.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace MoreGame::PromoteTexts {

// "yyyy-MM-dd HH:mm:ss" of local time (UTC + offset).
std::string LocalTime(std::chrono::system_clock::time_point now, int utcOffsetMinutes);
// Whole hours of the offset with the number format "+00", then ":00": +08:00, +00:00, and
// -+05:00 for UTC-5 (the minus of the number stays in front of the plus of the format).
std::string LocalTimeZone(int utcOffsetMinutes);
// Milliseconds since 1970 counted on the local clock, in the general format with up to 15
// significant digits.
std::string LaunchTime(double localMillis);
// "LAND" when the screen is wider than high, else "PORT".
std::string LandOrPort(int width, int height);
// "CN" when the interface is Chinese, else "EN".
std::string Language();

// The run's launch time in local milliseconds: the wall clock now minus the unscaled seconds
// since start, plus the UTC offset.
double LaunchMillis();

// The 32-bit string hash of the address's UTF-16 code units (h = 31h + c, wrapping), in decimal.
std::int32_t AddressHash(std::string_view url);
// The text after the last "/".
std::string LastSegment(std::string_view url);

// Device values as the native layer answers them (empty when it gives no answer).
struct DeviceValues {
  std::string channel, appId, deviceType, udid, version;
  static DeviceValues Read();
};

}  // namespace MoreGame::PromoteTexts
