#pragma once
// Checks, random numbers and list helpers of GameUtils.
//
// Every RandomInt seeds a fresh generator from the run's secure random source (4 bytes a
// draw), so no two scenes or relaunches share a sequence; tests inject that source.

#include <concepts>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/math/float_text.h"

class GameUtilsChecks {
 public:
  // Returns `check`; when it is false, logs `info` as an error (a warning when `warning`).
  static bool ASSERT(bool check, std::string_view info, bool warning = false);

  // Uniform in [min, max], max included. min > max is misuse and throws std::invalid_argument.
  static int RandomInt(int min, int max);
  // RandomInt(min, max), negated when a second draw RandomInt(0, 1) gives 0.
  static int RandomIntOPP(int min, int max);
  // True when RandomInt(0, 1) gives 1.
  static bool Hit();
  // A value of [min, max] not yet in `set`, added to it. Once every value of the range is in
  // the set (whatever else it holds) the set is emptied first and a new cycle begins. A
  // reversed range throws std::invalid_argument.
  static int RandomIntNotRepeat(int min, int max, std::set<int>& set);
  // A new set holding every value of [min, max].
  static std::set<int> RandomIntNotRepeat(int min, int max);

  // A random element; the type's empty value, without a draw, for an empty list.
  template <class T>
  static T RandomList(const std::vector<T>& list) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(RandomInt(0, static_cast<int>(list.size()) - 1))];
  }
  // The element whose index RandomIntNotRepeat(0, count - 1, set) draws; empty value for an
  // empty list.
  template <class T>
  static T RandomListNotRepeat(const std::vector<T>& list, std::set<int>& set) {
    if (list.empty()) return T{};
    return list[static_cast<std::size_t>(RandomIntNotRepeat(0, static_cast<int>(list.size()) - 1, set))];
  }

  // Logs (info) "list count is 0" for an empty list, then info + " " + each element.
  template <class T>
  static void LogList(const std::vector<T>& debugList, std::string_view info) {
    if (debugList.empty()) eng::LogInfo("list count is 0");
    for (const T& item : debugList) eng::LogInfo(std::string(info) + " " + ItemText(item));
  }

  template <class T>
  static void Swap(T& a, T& b) {
    using std::swap;
    swap(a, b);
  }

  // One int per character, each read as a decimal digit; any other character throws
  // std::invalid_argument naming the text.
  static std::vector<int> getIntList(std::string_view value);

 private:
  template <class T>
  static std::string ItemText(const T& item) {
    if constexpr (std::is_same_v<T, bool>) {
      return item ? "True" : "False";
    } else if constexpr (std::is_floating_point_v<T>) {
      return eng::FloatToText(static_cast<float>(item));
    } else if constexpr (std::is_arithmetic_v<T>) {
      return std::to_string(item);
    } else if constexpr (std::convertible_to<const T&, std::string_view>) {
      return std::string(std::string_view(item));
    } else {
      std::ostringstream out;
      out << item;
      return out.str();
    }
  }
};
