// PlaceSet against a plain ordered set: places on both sides of word (64) and summary-word
// (4096) boundaries, words emptied and filled again, walks that start anywhere.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <set>
#include <vector>

#include "engine/core/place_set.h"

namespace eng {
namespace {

// Every place NextFrom reaches from `from` on, in order.
std::vector<std::size_t> Walk(const PlaceSet& set, std::size_t from) {
  std::vector<std::size_t> out;
  for (std::size_t i = set.NextFrom(from); i != PlaceSet::kNone; i = set.NextFrom(i + 1)) out.push_back(i);
  return out;
}

std::vector<std::size_t> Walk(const std::set<std::size_t>& model, std::size_t from) {
  return {model.lower_bound(from), model.end()};
}

TEST(PlaceSet, WalksFindExactlyThePlacesAcrossWordAndSummaryBoundaries) {
  const std::size_t places[] = {0, 1, 63, 64, 127, 4095, 4096, 4159, 4160, 8191, 8192, 20000, 262143, 262144};
  PlaceSet set;
  std::set<std::size_t> model;
  for (std::size_t p : places) {
    set.Insert(p);
    model.insert(p);
  }
  auto check = [&](const char* when) {
    for (std::size_t from : {0, 1, 2, 63, 64, 65, 4095, 4096, 4097, 8193, 262144, 262145, 999999})
      EXPECT_EQ(Walk(set, from), Walk(model, from)) << when << ", from " << from;
    for (std::size_t p : places) EXPECT_EQ(set.Contains(p), model.count(p) == 1) << when << ", place " << p;
  };
  check("all in");
  // Emptying whole words (and a whole summary word) must not hide the places after them.
  for (std::size_t p : {63, 64, 127, 4096, 4159, 4160, 8191, 8192}) {
    set.Erase(p);
    model.erase(p);
  }
  check("words emptied");
  set.Erase(999999);  // beyond every word: nothing happens
  set.Insert(4100);
  model.insert(4100);
  check("a word filled again");
  set.Clear();
  EXPECT_EQ(set.NextFrom(0), PlaceSet::kNone);
}

TEST(PlaceSet, AgreesWithAnOrderedSetOverRandomChanges) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> place(0, 20000);
  PlaceSet set;
  std::set<std::size_t> model;
  for (int round = 0; round < 40; ++round) {
    for (int i = 0; i < 300; ++i) {
      const std::size_t p = place(random) >> (random() % 8);  // dense near 0, sparse further out
      if (random() % 2 == 0) {
        set.Erase(p);
        model.erase(p);
      } else {
        set.Insert(p);
        model.insert(p);
      }
    }
    const std::size_t from = place(random) >> (random() % 8);
    ASSERT_EQ(Walk(set, from), Walk(model, from)) << "round " << round << ", from " << from;
  }
}

}  // namespace
}  // namespace eng
