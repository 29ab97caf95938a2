#include "engine/core/multicast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace eng {
namespace {

TEST(Multicast, OrderDuplicatesAndChangesDuringARaise) {
  Multicast<int> m;
  std::string log;
  Multicast<int>::Id late = 0;
  auto a = m.Add([&](int v) { log += "a" + std::to_string(v); });
  m.Add([&](int) {
    log += "b";
    m.Remove(a);  // removing an earlier one mid-raise
    late = m.Add([&](int) { log += "late"; });  // not called in this raise
  });
  auto c = m.Add([&](int) { log += "c"; });
  m.Add([&](int) { log += "c"; });  // the same behaviour twice is called twice
  m.Invoke(1);
  EXPECT_EQ(log, "a1bcc");
  log.clear();
  EXPECT_TRUE(m.Remove(c));
  EXPECT_FALSE(m.Remove(c));
  m.Remove(late);
  m.Invoke(2);
  EXPECT_EQ(log, "bc");  // the late one b adds now waits for the next raise
  EXPECT_EQ(m.Add(nullptr), 0u);
}

TEST(Multicast, AListThatNeverHadAHandlerActsAsAnEmptyOne) {
  Multicast<int> never;
  Multicast<int> emptied;
  emptied.Remove(emptied.Add([](int) {}));
  for (Multicast<int>* m : {&never, &emptied}) {
    m->Invoke(1);
    EXPECT_FALSE(m->Remove(1));
    m->Clear();
    EXPECT_EQ(m->Count(), 0u);
    EXPECT_TRUE(m->Empty());
  }
  int calls = 0;
  const auto id = never.Add([&](int v) { calls += v; });
  never.Invoke(3);
  EXPECT_EQ(calls, 3);
  EXPECT_TRUE(never.Remove(id));
}

TEST(Multicast, AHandlerThatDestroysTheListEndsTheRaise) {
  auto m = std::make_unique<Multicast<>>();
  std::string log;
  m->Add([&] {
    log += "a";
    m.reset();
  });
  m->Add([&] { log += "b"; });
  m->Invoke();
  EXPECT_EQ(log, "a");
  EXPECT_EQ(m, nullptr);
}

}  // namespace
}  // namespace eng
