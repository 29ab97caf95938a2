// The memory of freed entities, kept for the next ones of the same size: reused, never
// handed out twice, bounded.

#include "engine/core/entity_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/entity.h"

namespace eng {
namespace {

// An entity of about `Bytes` bytes.
template <std::size_t Bytes>
class Sized final : public Entity {
 public:
  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "Sized"; }
  char payload[Bytes - sizeof(Entity) - sizeof(std::string)] = {};

 private:
  std::string name_;
};

template <class T>
std::vector<std::unique_ptr<Entity>> Make(std::size_t n) {
  std::vector<std::unique_ptr<Entity>> out;
  for (std::size_t i = 0; i < n; ++i) out.push_back(std::make_unique<T>());
  return out;
}

std::set<const void*> Addresses(const std::vector<std::unique_ptr<Entity>>& entities) {
  std::set<const void*> out;
  for (const auto& e : entities) out.insert(e.get());
  return out;
}

bool Kept() {
  const std::size_t before = KeptEntityMemory();
  delete new Sized<128>;
  return KeptEntityMemory() > before;
}

TEST(EntityMemory, FreedBlocksServeTheNextEntitiesOfTheirSizeEachOnce) {
  if (!Kept()) GTEST_SKIP() << "a sanitizer build keeps no freed entity";
  ReleaseKeptEntityMemory();
  EXPECT_EQ(KeptEntityMemory(), 0u);
  auto first = Make<Sized<200>>(100);
  const std::set<const void*> freed = Addresses(first);
  const std::size_t before = KeptEntityMemory();
  first.clear();
  EXPECT_GE(KeptEntityMemory(), before + 100 * 200);
  // Another size does not take them.
  auto other = Make<Sized<600>>(10);
  for (const auto& e : other) EXPECT_EQ(freed.count(e.get()), 0u);
  // The same size takes every one of them, none twice, then goes to the allocator.
  auto second = Make<Sized<200>>(101);
  const std::set<const void*> reused = Addresses(second);
  EXPECT_EQ(reused.size(), 101u);
  std::size_t from_freed = 0;
  for (const void* p : reused) from_freed += freed.count(p);
  EXPECT_EQ(from_freed, 100u);
  // The memory is the entity's own: writing all of each disturbs no other.
  for (std::size_t i = 0; i < second.size(); ++i) {
    auto* s = static_cast<Sized<200>*>(second[i].get());
    std::fill(std::begin(s->payload), std::end(s->payload), static_cast<char>(i));
    s->SetName("entity " + std::to_string(i));
  }
  for (std::size_t i = 0; i < second.size(); ++i) {
    auto* s = static_cast<Sized<200>*>(second[i].get());
    EXPECT_EQ(s->payload[0], static_cast<char>(i));
    EXPECT_EQ(s->payload[sizeof(s->payload) - 1], static_cast<char>(i));
    EXPECT_EQ(s->GetName(), "entity " + std::to_string(i));
  }
}

TEST(EntityMemory, WhatIsKeptStaysWithinItsBound) {
  if (!Kept()) GTEST_SKIP() << "a sanitizer build keeps no freed entity";
  // Twice the bound in blocks of the largest kept size, then blocks too large to keep.
  auto many = Make<Sized<kLargestKeptEntity>>(2 * kEntityMemoryKept / kLargestKeptEntity);
  many.clear();
  EXPECT_LE(KeptEntityMemory(), kEntityMemoryKept);
  EXPECT_GT(KeptEntityMemory(), kEntityMemoryKept - kLargestKeptEntity);
  const std::size_t full = KeptEntityMemory();
  auto large = Make<Sized<kLargestKeptEntity + 16>>(10);
  large.clear();
  EXPECT_EQ(KeptEntityMemory(), full);
  // Taking kept blocks back makes room again.
  auto again = Make<Sized<kLargestKeptEntity>>(10);
  EXPECT_EQ(KeptEntityMemory(), full - 10 * kLargestKeptEntity);
  ReleaseKeptEntityMemory();
  EXPECT_EQ(KeptEntityMemory(), 0u);
}

// Made on a thread before it keeps anything, so ended after the thread's blocks went back:
// what is kept then, and after an entity freed that late.
struct AtThreadEnd {
  std::pair<std::size_t, std::size_t>* kept = nullptr;
  ~AtThreadEnd() {
    const std::size_t at_end = KeptEntityMemory();
    delete new Sized<128>;
    *kept = {at_end, KeptEntityMemory()};
  }
};
thread_local AtThreadEnd t_at_end;

TEST(EntityMemory, AThreadGivesItsBlocksBackAsItEnds) {
  if (!Kept()) GTEST_SKIP() << "a sanitizer build keeps no freed entity";
  std::pair<std::size_t, std::size_t> at_end{1, 1};
  std::size_t kept_while_running = 0;
  std::thread([&] {
    t_at_end.kept = &at_end;
    Make<Sized<300>>(50).clear();
    kept_while_running = KeptEntityMemory();
  }).join();
  EXPECT_GE(kept_while_running, 50u * 300u);
  EXPECT_EQ(at_end.first, 0u);   // released as the thread ended
  EXPECT_EQ(at_end.second, 0u);  // and an entity freed after that was not kept
}

}  // namespace
}  // namespace eng
