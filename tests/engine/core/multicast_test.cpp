/*
 * Checks a list of handlers that are called in the order they were added, including when the list
 * changes during its own raise. Handlers write to a captured string or sum, which the tests
 * compare with the expected calls. Inside a raise they remove an earlier handler, add new ones or
 * destroy the list itself.
 */
#include "engine/core/multicast.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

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
  // With this one gone the next raise starts from b and the second c; b then removes an id that
  // has already gone, which changes nothing.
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

TEST(Multicast, OrderHoldsAsTheEarliestRegistrationsGoAndComeBack) {
  Multicast<> m;
  std::string log;
  auto add = [&](char name) { return m.Add([&log, name] { log += name; }); };
  const auto a = add('a'), b = add('b'), c = add('c');
  struct Step {
    std::vector<Multicast<>::Id> remove;
    std::string add;
    const char* calls;
  };
  std::vector<Multicast<>::Id> later;
  // Starting from abc: without a, bc; without b and with d, cd; without c, d; with e and f, def.
  const Step steps[] = {{{a}, "", "bc"}, {{b}, "d", "cd"}, {{c}, "", "d"}, {{}, "ef", "def"}};
  for (const Step& step : steps) {
    for (auto id : step.remove) EXPECT_TRUE(m.Remove(id));
    for (char name : step.add) later.push_back(add(name));
    log.clear();
    m.Invoke();
    EXPECT_EQ(log, step.calls);
  }
  m.Clear();
  EXPECT_TRUE(m.Empty());
  add('g');
  log.clear();
  m.Invoke();
  EXPECT_EQ(log, "g");
}

TEST(Multicast, AHandlerThatAddsManyKeepsRunningOnItsOwnCaptures) {
  Multicast<> m;
  std::string log;
  const std::string tail(64, 'x');  // captured by value: it would be read from freed memory if the handler moved
  m.Add([&m, &log, tail] {
    for (int i = 0; i < 200; ++i) m.Add([&log] { log += "+"; });
    log += tail;
  });
  m.Invoke();
  EXPECT_EQ(log, tail);
  // The first handler plus the 200 it added, none of which ran in that raise.
  EXPECT_EQ(m.Count(), 201u);
}

TEST(Multicast, AHandlerThatDestroysTheListEndsTheRaise) {
  auto m = std::make_unique<Multicast<>>();
  std::string log;
  m->Add([&] {
    log += "a";
    // Frees the list while its Invoke is still running, so b is not reached afterwards.
    m.reset();
  });
  m->Add([&] { log += "b"; });
  m->Invoke();
  EXPECT_EQ(log, "a");
  EXPECT_EQ(m, nullptr);
}

}  // namespace
}  // namespace eng
