#include "engine/core/multicast.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace eng
