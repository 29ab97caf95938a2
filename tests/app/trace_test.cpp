// The trace's memory: a watch holds its own kind of event from its index on, and moving or
// ending it lets go of what no watch still needs.

#include "app/trace.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Gathers the frame numbers of the events still held. Each test adds one event a frame from 0 on,
// so a frame number is also the event's index.
std::vector<int> HeldFrom(const tiara::Trace& trace, std::size_t from) {
  std::vector<int> frames;
  trace.Visit(from, [&](std::size_t, const nlohmann::json& e) {
    frames.push_back(e["frame"].get<int>());
    return true;
  });
  return frames;
}

TEST(TraceTest, AWatchHoldsItsKindFromItsIndexOnAndLetsGoOfWhatItPasses) {
  tiara::Trace trace;
  // From here on only a watch keeps an event, which the lists below rely on.
  trace.ForgetTheStart();
  const tiara::Trace::WatchId sounds = trace.Watch("sound", 1);
  for (int frame = 0; frame < 6; ++frame) trace.Add(frame, 0, frame == 2 ? "log" : "sound", {});
  // The end counts events added, so the log line that was not held still took index 2.
  EXPECT_EQ(trace.End(), 6u);
  EXPECT_EQ(HeldFrom(trace, 1), (std::vector<int>{1, 3, 4, 5})) << "no log line is held: no watch wants one";
  trace.MoveWatch(sounds, 3);
  EXPECT_EQ(HeldFrom(trace, 0), (std::vector<int>{3, 4, 5})) << "the event at the watch's own index stays";
  // An empty kind wants events of every kind, so this watch keeps the log line added next.
  const tiara::Trace::WatchId everything = trace.Watch("", 6);
  trace.Add(6, 0, "log", {});
  trace.Unwatch(sounds);
  EXPECT_EQ(HeldFrom(trace, 0), (std::vector<int>{6}));
  trace.Unwatch(everything);
  // No watch is left, so this event is not kept at all.
  trace.Add(7, 0, "sound", {});
  EXPECT_TRUE(HeldFrom(trace, 0).empty());
  EXPECT_EQ(trace.Held(), 0u);
}

TEST(TraceTest, AnEventStaysOnlyForAWatchOfItsKindThatHasNotPassedIt) {
  tiara::Trace trace;
  trace.ForgetTheStart();
  trace.Watch("sound", 0);
  const tiara::Trace::WatchId logs = trace.Watch("log", 0);
  for (int frame = 0; frame < 4; ++frame) trace.Add(frame, 0, frame % 2 ? "sound" : "log", {});
  // Only event 0 goes. Event 1 also lies before index 2 but is a sound, and the sound watch still
  // stands at 0.
  trace.MoveWatch(logs, 2);
  EXPECT_EQ(HeldFrom(trace, 0), (std::vector<int>{1, 2, 3}))
      << "the first log line is behind the log watch, and the sound watch wants none";
}

}  // namespace
