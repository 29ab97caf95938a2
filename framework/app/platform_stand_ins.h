#pragma once
// What the device reports about itself that the engine's platform layer does not model: its
// system language. A per-runtime service, set by the host program and by tests.

#include <optional>
#include <string_view>

// The engine's language enumeration (the values the framework tells apart, and a few more).
enum class SystemLanguage {
  Unknown,
  English,
  Chinese,
  ChineseSimplified,
  ChineseTraditional,
  Japanese,
  Korean,
  French,
  German,
  Spanish,
  Italian,
  Portuguese,
  Russian,
  Arabic,
};

// "English", "ChineseSimplified", ...: the value's name as settings files write it.
std::string_view SystemLanguageName(SystemLanguage language);
// The value of that exact name; none for any other text.
std::optional<SystemLanguage> ParseSystemLanguage(std::string_view name);

// What the device reports about itself.
struct DeviceFactsStandIn {
  SystemLanguage language = SystemLanguage::English;
};
