#pragma once
// Scene object utilities of YxUtils. Only the click throttle is here yet; the scene-utilities
// work adds the rest of this group (object lookup, unit conversions, hit tests, ...) to this
// file.

#include <string_view>

class YxUtilsSceneObjects {
 public:
  static constexpr std::string_view kDefaultClickKey = "_default_";

  // The click throttle: true, and the click recorded, when strictly more than `t` real seconds
  // passed since the last accepted click of `key` (or there was none); refused clicks do not
  // extend the wait.
  static bool CanClick(std::string_view key, float t = 0.5f);
  static bool CanClick(float t = 0.5f) { return CanClick(kDefaultClickKey, t); }
};
