/*
 * Computes the texts that requests and file names need from the clock, the screen, the interface
 * language, an address and the native layer. The functions share no state. Times and offsets are
 * passed in, except to LaunchMillis, which reads the run's clock itself and returns local
 * milliseconds, the unit LaunchTime prints.
 */
#include "services/promote/promote_texts.h"

#include <cstdio>
#include <ctime>

#include "engine/core/runtime.h"
#include "framework/native/native_services.h"
#include "framework/text/i18n.h"

namespace MoreGame::PromoteTexts {

std::string LocalTime(std::chrono::system_clock::time_point now, int utcOffsetMinutes) {
  // The offset is added to the UTC seconds first, so that gmtime_r, which applies no zone, yields
  // local fields; the device's own zone setting plays no part.
  const std::time_t t = std::chrono::system_clock::to_time_t(now) + static_cast<std::time_t>(utcOffsetMinutes) * 60;
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  return text;
}

std::string LocalTimeZone(int utcOffsetMinutes) {
  const int hours = utcOffsetMinutes / 60;  // toward zero: +5:30 gives 5, -5:30 gives -5
  char text[16];
  // The sign is printed apart from the absolute hours: -330 minutes give -5 and so -+05:00, and
  // 330 give +05:00, the half hour being dropped.
  std::snprintf(text, sizeof text, "%s+%02d:00", hours < 0 ? "-" : "", hours < 0 ? -hours : hours);
  return text;
}

std::string LaunchTime(double localMillis) {
  char text[40];
  // A present-day value has 13 digits before the point, which leaves two decimals:
  // 1700000000123.456 becomes 1700000000123.46.
  std::snprintf(text, sizeof text, "%.15g", localMillis);
  return text;
}

std::string LandOrPort(int width, int height) { return width > height ? "LAND" : "PORT"; }

std::string Language() { return I18N::isChinese() ? "CN" : "EN"; }

double LaunchMillis() {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) return 0;
  const eng::Clock& clock = rt->GetClock();
  const double nowMillis =
      std::chrono::duration<double, std::milli>(clock.Now().time_since_epoch()).count();
  return nowMillis - clock.RealTimeExact() * 1000.0 + clock.UtcOffsetMinutes() * 60000.0;
}

std::int32_t AddressHash(std::string_view url) {
  std::uint32_t h = 0;
  auto add = [&](std::uint32_t unit) { h = 31u * h + unit; };
  for (std::size_t i = 0; i < url.size();) {
    const unsigned char b = static_cast<unsigned char>(url[i]);
    int length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    std::uint32_t cp = length == 1 ? b : length == 2 ? b & 0x1f : length == 3 ? b & 0x0f : b & 0x07;
    bool valid = length > 0 && i + length <= url.size();
    for (int k = 1; valid && k < length; ++k) {
      const unsigned char c = static_cast<unsigned char>(url[i + k]);
      valid = (c >> 6) == 2;
      cp = (cp << 6) | (c & 0x3f);
    }
    if (!valid) {
      add(0xFFFD);  // what a UTF-8 decoder puts for a broken sequence
      // Only one byte is skipped, so the bytes after a bad lead byte are examined anew.
      ++i;
      continue;
    }
    i += length;
    if (cp >= 0x10000) {
      // Beyond 16 bits a code point counts as two units: U+1F600 leaves 0xF600, which adds 0xD83D
      // and then 0xDE00.
      cp -= 0x10000;
      add(0xD800 + (cp >> 10));
      add(0xDC00 + (cp & 0x3ff));
    } else {
      add(cp);
    }
  }
  return static_cast<std::int32_t>(h);
}

std::string LastSegment(std::string_view url) {
  const std::size_t slash = url.rfind('/');
  return std::string(slash == std::string_view::npos ? url : url.substr(slash + 1));
}

DeviceValues DeviceValues::Read() {
  namespace N = YxUtilsNativeServices;
  return {N::GetChannelName().value_or(""), N::GetAppBundleID().value_or(""), N::GetDeviceType().value_or(""),
          N::GetDeviceUID().value_or(""), N::GetThisAppVerName().value_or("")};
}

}  // namespace MoreGame::PromoteTexts
