// The timers on the fixed step (h = 0.02): the single-precision step patterns exactly.

#include <gtest/gtest.h>

#include <functional>

#include "engine/testing/engine_test.h"
#include "framework/timers/schedule.h"
#include "framework/timers/scheduler.h"
#include "framework/timers/scheduler_action.h"

namespace {

// Steps one fixed step per frame and records (step number, argument) of each call.
class TimerHarness : public eng::testing::EngineHarness {
 public:
  // The Scheduler comes first because each timer enters itself in its lists when created; without
  // one in the scene an error is logged.
  TimerHarness() {
    scene = rt().CreateObject("Scheduler");
    scene->AddComponent<Scheduler>();
    target = rt().CreateObject("Target");
  }
  // A frame as long as the fixed step runs exactly one step. Tests that want two steps in a frame
  // pass 0.04 to Frames themselves.
  void Steps(int n) { Frames(n, 0.02f); }
  int StepNumber() { return static_cast<int>(clock().FixedStepCount()); }
  ED_Void_F Record() {
    // The returned callback keeps a pointer to this harness, so it must not be called after the
    // harness is gone.
    return [this](float t) { fired.push_back({StepNumber(), t}); };
  }
  eng::Object* scene;
  eng::Object* target;
  std::vector<std::pair<int, float>> fired;
};

class Timers : public ::testing::Test, public TimerHarness {};

struct PatternCase {
  const char* name;
  std::function<void(TimerHarness&)> make;
  int steps;
  std::vector<std::pair<int, float>> expected_first;  // the first calls, in order
  std::size_t expected_count;
};

// Step numbers must match exactly, since they depend on how 0.02 adds up in single precision. An
// interval of 0.2 fires every 11 steps (12, 23, 34), so 0.22 apart, while an interval of 10 fires
// every 500 steps. A plain schedule is first called on step 2, not on step 1.
TEST(TimerPatterns, FireOnTheStepsTheFloatSumsGive) {
  const PatternCase cases[] = {
      {"every step, no delay", [](TimerHarness& t) { Schedule::schedule(t.target, t.Record()); }, 4,
       {{2, 0.02f}, {3, 0.04f}, {4, 0.06f}}, 3},
      {"once after 0.5", [](TimerHarness& t) { Schedule::scheduleOnce(t.target, t.Record(), 0.5f); }, 60, {{27, 0.52f}}, 1},
      {"a delay of 1", [](TimerHarness& t) { Schedule::schedule(t.target, t.Record(), 1.0f); }, 53, {{53, 1.04f}}, 1},
      {"interval 0.2", [](TimerHarness& t) { Schedule::schedule(t.target, t.Record())->interval = 0.2f; }, 34,
       {{12, 0.22f}, {23, 0.44f}, {34, 0.66f}}, 3},
      {"interval 10", [](TimerHarness& t) { Schedule::schedule(t.target, t.Record())->interval = 10.0f; }, 1501,
       {{501, 10.0f}, {1001, 20.0f}, {1501, 30.0f}}, 3},
  };
  for (const auto& c : cases) {
    // A new harness for each case starts the step count at zero and leaves no timer of the
    // previous case running.
    TimerHarness t;
    c.make(t);
    t.Steps(c.steps);
    // Must be fatal: the loop below indexes fired by the expected calls and would read past its
    // end if too few had come.
    ASSERT_EQ(t.fired.size(), c.expected_count) << c.name;
    for (std::size_t i = 0; i < c.expected_first.size(); ++i) {
      EXPECT_EQ(t.fired[i].first, c.expected_first[i].first) << c.name << " call " << i;
      EXPECT_NEAR(t.fired[i].second, c.expected_first[i].second, 0.01f) << c.name << " call " << i;
    }
  }
}

TEST_F(Timers, AOneShotGoesWithItsMirrorEntryAfterItsFrame) {
  Schedule::scheduleOnce(target, Record(), 0.5f);
  Steps(1);
  ASSERT_EQ(scene->GetComponent<Scheduler>()->scheduleList.size(), 1u);
  EXPECT_EQ(scene->GetComponent<Scheduler>()->scheduleList[0].targetName, "Target");
  // Together with the step above this makes 27, the step on which a one-shot of 0.5 fires in the
  // pattern table. Both the component and its list entry must be gone by the end of that same
  // frame.
  Steps(26);
  EXPECT_EQ(fired.size(), 1u);
  EXPECT_EQ(target->GetComponent<Schedule>(), nullptr);
  EXPECT_TRUE(scene->GetComponent<Scheduler>()->scheduleList.empty());
}

TEST_F(Timers, ActionsStepFromZeroAndEndOnTheStepAfter) {
  // The callback gets the elapsed share of the duration, not seconds. For 0.5 the 25 calls see 0,
  // 0.04 and so on up to 24 * 0.02 / 0.5 = 0.96. For 1.0 the sum after 50 steps is still just
  // below 1, which lets a 51st call through with 0.9999996.
  struct Case {
    float duration, delay;
    int first_call_step, calls;
    float last_value;
  };
  const Case cases[] = {
      {0.5f, 0, 1, 25, 0.96f},
      {1.0f, 0, 1, 51, 0.9999996f},
      {0.5f, 0.5f, 26, 25, 0.96f},
      {0.0f, 0, 1, 1, 0.0f},
      {-1.0f, 0, 1, 1, 0.0f},  // ends at once like 0, instead of stepping for ever
  };
  for (const auto& c : cases) {
    // Begins a new run, so step numbers count from one again; the Scheduler has to be created anew
    // for it.
    Restart();
    rt().CreateObject("Scheduler")->AddComponent<Scheduler>();
    eng::Object* o = rt().CreateObject("o");
    std::vector<std::pair<int, float>> calls;
    int end_step = 0;
    auto* a = SchedulerAction::runAction(
        o, [&](float t) { calls.push_back({StepNumber(), t}); }, c.duration, c.delay);
    a->overCall.Add([&] { end_step = StepNumber(); });
    // Long enough for every case to end, which matters because the callbacks refer to locals of
    // this loop pass.
    Frames(200, 0.02f);
    // Fatal, so that front() and back() below are not used on an empty list.
    ASSERT_EQ(static_cast<int>(calls.size()), c.calls) << c.duration << "/" << c.delay;
    EXPECT_EQ(calls.front().first, c.first_call_step);
    EXPECT_EQ(calls.front().second, 0.0f);
    EXPECT_NEAR(calls.back().second, c.last_value, 1e-6f);
    // The end is announced on a step of its own, one after the last value, and not together with
    // that value.
    EXPECT_EQ(end_step, calls.back().first + 1);
    EXPECT_EQ(o->GetComponent<SchedulerAction>(), nullptr);
  }
}

TEST_F(Timers, PausingFreezesEveryCounterAndResumingContinues) {
  std::vector<float> values;
  auto* a = SchedulerAction::runAction(target, [&](float t) { values.push_back(t); }, 1.0f);
  Steps(21);  // the 21st call sees 0.4
  EXPECT_NEAR(values.back(), 0.4f, 1e-5f);
  SchedulerAction::pauseAllAction(target);
  Steps(40);
  EXPECT_EQ(values.size(), 21u);
  SchedulerAction::resumeAllAction(target);
  Steps(1);
  // One step after 0.4 gives 0.42: the 40 paused steps are not caught up.
  EXPECT_NEAR(values.back(), 0.42f, 1e-5f);
  // Pausing leaves the run flag set; it is a state apart from being stopped.
  EXPECT_TRUE(a->Run());
}

TEST_F(Timers, StopRulesByNameAndFromInsideACallback) {
  Schedule::schedule(target, Record());
  Schedule::schedule(target, Record());
  Schedule::stopScheduleByName(target, "Other");  // not the object's own name: nothing stops
  // Both schedules skip step 1 and fire on step 2, which makes two calls.
  Steps(2);
  EXPECT_EQ(fired.size(), 2u);
  Schedule::stopScheduleByName(target, "Target");
  Steps(3);
  EXPECT_EQ(fired.size(), 2u);
  EXPECT_TRUE(target->GetComponents<Schedule>().empty());

  int calls = 0;
  Schedule* once = nullptr;
  // The callback captures the variable by reference, since the pointer is assigned only after
  // scheduleOnce returns; the first call comes on a later step.
  once = Schedule::scheduleOnce(
      target, [&](float) {
        ++calls;
        once->SetRun(false);  // stops its own one-shot
      },
      0);
  Steps(5);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(log().Contains(eng::LogLevel::Error, ""));
}

TEST_F(Timers, StoppingEveryTimerOfTheObjectInsideACallbackIsSafe) {
  int a = 0, b = 0;
  // Stops its sibling too, before that one has had its turn in the same step, so b stays 0.
  Schedule::schedule(target, [&](float) {
    ++a;
    Schedule::stopAllSchedule(target);
  });
  Schedule::schedule(target, [&](float) { ++b; });
  Frames(3, 0.04f);  // two fixed steps a frame: the stopped ones must not step again
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
}

TEST_F(Timers, ResumeLogsItsWarningEvenWithNoSchedules) {
  Schedule::resumeAllAction(target);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "you resume all shcedule Target (Object)"));
}

TEST_F(Timers, ASceneWithoutASchedulerLogsNoInstanceAndTheTimerStillRuns) {
  // Has to be destroyed before the timer is created, because the timer looks for the Scheduler as
  // it registers.
  rt().DestroyImmediate(scene);
  Schedule::schedule(target, Record());
  Steps(3);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "No Instance"));
  // Calls on steps 2 and 3, the same as with a Scheduler: its lists mirror the timers and do not
  // drive them.
  EXPECT_EQ(fired.size(), 2u);
}

TEST_F(Timers, ACallbackThatDestroysTheTimersObjectAtOnceEndsTheTimerThere) {
  struct Case {
    const char* name;
    std::function<void(eng::Object*, const std::function<void()>&)> make;
  };
  const Case cases[] = {
      {"schedule step", [](eng::Object* o, const std::function<void()>& kill) {
         // The callback copies kill. The function object passed to make is a temporary that ends
         // with that statement, while the timer calls it frames later.
         Schedule::schedule(o, [kill](float) { kill(); });
       }},
      {"action step", [](eng::Object* o, const std::function<void()>& kill) {
         SchedulerAction::runAction(o, [kill](float) { kill(); }, 1.0f);
       }},
      {"action end", [](eng::Object* o, const std::function<void()>& kill) {
         // Here the object dies in the end notification, after the steps themselves have finished
         // normally.
         SchedulerAction::runAction(o, [](float) {}, 0.1f)->overCall.Add(kill);
       }},
  };
  for (const auto& c : cases) {
    Restart();
    rt().CreateObject("Scheduler")->AddComponent<Scheduler>();
    // The reference turns false once its object is destroyed, where a raw pointer would be left
    // dangling.
    eng::Ref<eng::Object> doomed(rt().CreateObject("doomed"));
    int kills = 0;
    c.make(doomed.Get(), [&] {
      ++kills;
      rt().DestroyImmediate(doomed.Get());
    });
    Frames(20, 0.04f);  // two fixed steps a frame: nothing may step the freed timer again
    EXPECT_EQ(kills, 1) << c.name;
    EXPECT_FALSE(doomed) << c.name;
    EXPECT_EQ(log().Count(eng::LogLevel::Error), 0u) << c.name;
  }
}

TEST_F(Timers, TheObjectWideOperationsReachEveryTimerOfTheirKindOnThatObjectOnly) {
  eng::Object* other = rt().CreateObject("Other");
  int target_actions = 0, other_actions = 0, target_schedules = 0;
  SchedulerAction::runAction(target, [&](float) { ++target_actions; }, 10.0f);
  SchedulerAction::runAction(target, [&](float) { ++target_actions; }, 10.0f);
  SchedulerAction::runAction(other, [&](float) { ++other_actions; }, 10.0f);
  Schedule::schedule(target, [&](float) { ++target_schedules; });
  Steps(2);
  // Actions are called from step 1 on, so two actions over two steps give 4; the schedule starts
  // on step 2 and gives 1.
  EXPECT_EQ(target_actions, 4);
  EXPECT_EQ(target_schedules, 1);

  Schedule::pauseAllSchedule(target);  // the schedules only
  Steps(3);
  EXPECT_EQ(target_schedules, 1);
  // 4 + 2 actions * 3 steps: pausing the schedules leaves the actions of the same object running.
  EXPECT_EQ(target_actions, 10);
  EXPECT_TRUE(target->GetComponent<Schedule>()->pause);

  SchedulerAction::stopActionByName(target, "Other");  // not the object's own name
  Steps(1);
  EXPECT_EQ(target_actions, 12);
  SchedulerAction::stopActionByName(target, "Target");
  Steps(1);
  EXPECT_EQ(target_actions, 12);
  EXPECT_TRUE(target->GetComponents<SchedulerAction>().empty());
  // Stopping by name removes only timers of its own kind; the paused schedule is still attached.
  EXPECT_NE(target->GetComponent<Schedule>(), nullptr);

  SchedulerAction::stopAllAction(other);
  const int before = other_actions;
  Steps(2);
  EXPECT_EQ(other_actions, before);
  EXPECT_TRUE(other->GetComponents<SchedulerAction>().empty());
  // With the actions of both objects stopped, none may be left in the shared list.
  EXPECT_TRUE(scene->GetComponent<Scheduler>()->actionList.empty());
}

}  // namespace
