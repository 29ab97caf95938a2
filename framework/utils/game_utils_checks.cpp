#include "framework/utils/game_utils_checks.h"

#include <cstdint>
#include <iterator>
#include <stdexcept>

#include "engine/core/check.h"
#include "engine/core/random.h"
#include "framework/app/framework_runtime.h"

namespace {

std::string RangeText(int min, int max) { return "[" + std::to_string(min) + ", " + std::to_string(max) + "]"; }

void RequireOrderedRange(const char* operation, int min, int max) {
  if (min > max)
    throw std::invalid_argument(std::string("GameUtils.") + operation + ": the range " + RangeText(min, max) +
                                " is reversed");
}

}  // namespace

bool GameUtilsChecks::ASSERT(bool check, std::string_view info, bool warning) {
  return eng::Check(check, info, warning ? eng::LogLevel::Warning : eng::LogLevel::Error);
}

int GameUtilsChecks::RandomInt(int min, int max) {
  RequireOrderedRange("RandomInt", min, max);
  const std::uint32_t bytes = FrameworkRuntime().GetSecureRandom().Next4Bytes();
  eng::Random generator(static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(bytes))));
  // [min, max] may hold all 2^32 ints, so the span is counted in 64 bits; rejection keeps
  // the draw unbiased.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  const std::uint64_t limit = (std::uint64_t(1) << 32) - ((std::uint64_t(1) << 32) % span);
  std::uint64_t r;
  do r = generator.NextU32();
  while (r >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

int GameUtilsChecks::RandomIntOPP(int min, int max) {
  const int value = RandomInt(min, max);
  return RandomInt(0, 1) == 0 ? -value : value;
}

bool GameUtilsChecks::Hit() { return RandomInt(0, 1) == 1; }

int GameUtilsChecks::RandomIntNotRepeat(int min, int max, std::set<int>& set) {
  RequireOrderedRange("RandomIntNotRepeat", min, max);
  const auto size = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min) + 1;
  // Only the range's own values count: a set that also holds others must still start a new
  // cycle, or the draw below would never find a free value.
  const auto used = static_cast<std::uint64_t>(std::distance(set.lower_bound(min), set.upper_bound(max)));
  if (used == size) set.clear();
  int value;
  do value = RandomInt(min, max);
  while (set.count(value));
  set.insert(value);
  return value;
}

std::set<int> GameUtilsChecks::RandomIntNotRepeat(int min, int max) {
  RequireOrderedRange("RandomIntNotRepeat", min, max);
  // Drawing every value once into an ordered set gives exactly the whole range; filling it
  // directly spares the draws.
  std::set<int> set;
  for (std::int64_t v = min; v <= max; ++v) set.insert(set.end(), static_cast<int>(v));
  return set;
}

std::vector<int> GameUtilsChecks::getIntList(std::string_view value) {
  std::vector<int> out;
  out.reserve(value.size());
  for (char c : value) {
    if (c < '0' || c > '9')
      throw std::invalid_argument("GameUtils.getIntList: \"" + std::string(value) + "\" holds the non-digit '" +
                                  std::string(1, c) + "'");
    out.push_back(c - '0');
  }
  return out;
}
