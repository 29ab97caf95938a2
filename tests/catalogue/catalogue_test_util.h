#pragma once
// Helpers the catalogue tests share: runs of one category in table order, key lists, splits.

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "catalogue/catalogue_table.h"

namespace catalogue_test {

struct TypeRun {
  std::string type;
  std::vector<std::string> keys;
};

// The table cut into maximal runs of rows of one Type, in table order.
template <class T>
std::vector<TypeRun> TypeRuns(const CatalogueTable<T>& table) {
  std::vector<TypeRun> runs;
  for (const T& row : table) {
    if (runs.empty() || runs.back().type != row.Type) runs.push_back({row.Type, {}});
    runs.back().keys.push_back(row.key);
  }
  return runs;
}

template <class T>
std::vector<std::string> Keys(const std::vector<const T*>& records) {
  std::vector<std::string> keys;
  for (const T* record : records) keys.push_back(record->key);
  return keys;
}

inline std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t at = 0;
  while (true) {
    const std::size_t next = text.find(separator, at);
    parts.emplace_back(text.substr(at, next - at));
    if (next == std::string_view::npos) return parts;
    at = next + 1;
  }
}

// Succeeds when the run's keys are one stem followed by 1, 2, 3 ... written with a fixed number
// of digits ("Hair_M01" ... "Hair_M21").
inline ::testing::AssertionResult NumberedFromOne(const TypeRun& run) {
  if (run.keys.empty())
    return ::testing::AssertionFailure() << "type " << run.type << " has no rows";
  const std::string& first = run.keys.front();
  std::size_t width = 0;
  while (width < first.size() &&
         std::isdigit(static_cast<unsigned char>(first[first.size() - 1 - width])))
    ++width;
  const std::string stem = first.substr(0, first.size() - width);
  for (std::size_t i = 0; i < run.keys.size(); ++i) {
    std::string number = std::to_string(i + 1);
    if (number.size() < width) number.insert(0, width - number.size(), '0');
    if (run.keys[i] != stem + number) {
      return ::testing::AssertionFailure()
             << "type " << run.type << ": row " << i + 1 << " has key \"" << run.keys[i]
             << "\", expected \"" << stem + number << "\"";
    }
  }
  return ::testing::AssertionSuccess();
}

using TypeCounts = std::vector<std::pair<std::string, std::size_t>>;

// Checks that the table is the given types, in this order, each one contiguous run of the given
// number of rows numbered from one; hands the runs back for further checks.
template <class T>
std::vector<TypeRun> ExpectTypeRuns(const CatalogueTable<T>& table, const TypeCounts& expected) {
  const std::vector<TypeRun> runs = TypeRuns(table);
  EXPECT_EQ(runs.size(), expected.size()) << "a type is split or missing";
  for (std::size_t i = 0; i < runs.size() && i < expected.size(); ++i) {
    EXPECT_EQ(runs[i].type, expected[i].first);
    EXPECT_EQ(runs[i].keys.size(), expected[i].second) << runs[i].type;
    EXPECT_TRUE(NumberedFromOne(runs[i]));
  }
  return runs;
}

}  // namespace catalogue_test
