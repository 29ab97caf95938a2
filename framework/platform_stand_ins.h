#pragma once
// A stand-in for an engine facility the framework needs before it lands: the device's system
// language (the platform facts). It is a per-runtime service; when the engine module lands it
// takes the place of the stand-in and the callers switch to it.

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
