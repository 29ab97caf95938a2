// Calls by name, delayed and repeating calls, and routines, with their lifetimes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

class Base : public Component {
  ENG_COMPONENT(Base, Component)
 public:
  testing::CallLog* log = nullptr;
  static void Describe(TypeBuilder<Base>& b) { b.Method("DoSnapshot", &Base::DoSnapshot).Method("Hello", &Base::Hello); }
  void DoSnapshot() { log->Add("base.DoSnapshot"); }
  void Hello() { log->Add("base.Hello"); }
};

// Hides (does not override) the base's method of the same name, as scene classes do.
class Derived : public Base {
  ENG_COMPONENT(Derived, Base)
 public:
  static void Describe(TypeBuilder<Derived>& b) { b.Method("DoSnapshot", &Derived::DoSnapshot); }
  void DoSnapshot() { log->Add("derived.DoSnapshot"); }
};

using Calls = testing::EngineTest;

TEST_F(Calls, ByNameReachTheMostDerivedRegistrationWhileDirectBaseCallsStayBase) {
  auto* d = rt().CreateObject("scene")->AddComponent<Derived>();
  d->log = &calls;
  d->CallMethod("DoSnapshot");
  d->Base::DoSnapshot();
  d->CallMethod("Hello");
  d->Invoke("DoSnapshot", 0.1f);
  Advance(0.2f);
  EXPECT_EQ(calls.Joined(), "derived.DoSnapshot base.DoSnapshot base.Hello derived.DoSnapshot");
}

TEST_F(Calls, BadNamesAndArgumentsAreLoggedAndCallNothing) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  calls.Clear();
  struct Case {
    const char* method;
    Value arg;
    const char* error;
  };
  const Case cases[] = {
      {"Missing", {}, "the type Probe has no method Missing"},
      {"Say", 3, "the method Probe.Say takes text, not int"},
      {"Ping", std::string("x"), "the method Probe.Ping takes none, not text"},
      {"Count", 2.5f, "the method Probe.Count takes int, not float"},
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(p->CallMethod(c.method, c.arg)) << c.method;
    EXPECT_TRUE(log().Contains(LogLevel::Error, c.error)) << c.error;
  }
  EXPECT_TRUE(calls.Entries().empty());
  // The one widening allowed: an int for a float parameter.
  EXPECT_TRUE(p->CallMethod("Count", 4));
  EXPECT_EQ(calls.Joined(), "p.Count:4");
}

TEST_F(Calls, RepeatingCallsCanCancelThemselvesAndTwoPendingCallsOfANameBothFire) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  p->record_fixed = p->record_frame = false;
  calls.Clear();
  p->Invoke("Ping", 0.05f);
  p->Invoke("Ping", 0.05f);
  p->InvokeRepeating("Say", 0.0f, 0.1f);  // no argument: logged, keeps repeating
  EXPECT_TRUE(p->IsInvoking("Ping"));
  EXPECT_TRUE(rt().Delayed().IsRepeating(p->Id(), "Say"));
  Advance(0.1f);
  EXPECT_EQ(calls.CountOf("p.Ping"), 2u);
  EXPECT_FALSE(p->IsInvoking("Ping"));
  p->CancelInvoke("Say");
  EXPECT_FALSE(p->IsInvoking());
}

TEST(DelayedCallQueue, CallsLeftAfterManyCancelsRunInDueThenCreationOrder) {
  std::vector<std::string> ran;
  DelayedCalls queue([&](const EntityId& owner, const std::string& name) {
    ran.push_back(name + "@" + std::to_string(owner.slot));
  });
  std::vector<std::string> expected;
  // 300 owners with one call each at 10 ms steps (every tenth is due with the third before
  // it); two in three are cancelled, which leaves most of the queue stale.
  for (std::uint32_t i = 0; i < 300; ++i)
    queue.Add(EntityId{1, i, 1}, "c", 0.0, 0.01f * static_cast<float>(i % 10 == 9 ? i - 3 : i));
  for (std::uint32_t i = 0; i < 300; ++i)
    if (i % 3 != 0) queue.CancelAll(EntityId{1, i, 1});
  // Made after the cancels (in the freed entries): due at once, after the first call.
  for (std::uint32_t i = 0; i < 5; ++i) queue.Add(EntityId{1, 1000 + i, 1}, "early", 0.0, 0.0f);
  for (std::uint32_t i = 0; i < 300; i += 3) expected.push_back("c@" + std::to_string(i));
  for (std::uint32_t i = 0; i < 5; ++i) expected.insert(expected.begin() + 1 + i, "early@" + std::to_string(1000 + i));
  EXPECT_EQ(queue.PendingCount(), expected.size());
  queue.RunDue(1.555);
  const std::size_t due = 5 + 52;  // the calls up to 1.555 s
  ASSERT_EQ(ran.size(), due);
  EXPECT_EQ(ran, std::vector<std::string>(expected.begin(), expected.begin() + due));
  queue.RunDue(10.0);
  EXPECT_EQ(ran, expected);
  EXPECT_EQ(queue.PendingCount(), 0u);
}

TEST(DelayedCallQueue, NamesAreAnsweredAndCancelledPerOwnerWhateverElseIsPending) {
  std::vector<std::string> ran;
  DelayedCalls queue([&](const EntityId& owner, const std::string& name) {
    ran.push_back(name + "@" + std::to_string(owner.slot));
  });
  const EntityId a{1, 1, 1}, b{1, 2, 1};
  queue.Add(a, "x", 0.0, 1.0f);
  queue.AddRepeating(a, "x", 0.0, 0.5f, 0.5f);
  queue.Add(a, "xx", 0.0, 1.0f);  // a longer name is another name
  queue.Add(a, "y", 0.0, 0.2f);
  queue.AddRepeating(a, "z", 0.0, 0.1f, 0.1f);
  bool acted = false;
  queue.AddAction(a, 0.0, 0.3f, [&] { acted = true; });
  queue.Add(b, "x", 0.0, 1.0f);
  EXPECT_TRUE(queue.IsRepeating(a, "x"));

  queue.Cancel(a, "x");  // both of a's, the repeating one too
  EXPECT_FALSE(queue.IsPending(a, "x"));
  EXPECT_FALSE(queue.IsRepeating(a, "x"));
  EXPECT_TRUE(queue.IsPending(a, "xx"));
  EXPECT_TRUE(queue.IsPending(b, "x"));
  EXPECT_EQ(queue.PendingCount(), 5u);

  queue.RunDue(0.25);  // z at 0.1 (its repeat waits for the next run), y at 0.2
  EXPECT_EQ(ran, (std::vector<std::string>{"z@1", "y@1"}));
  EXPECT_FALSE(queue.IsPending(a, "y"));  // a call that ran is no longer pending
  EXPECT_TRUE(queue.IsPending(a, "z"));
  EXPECT_TRUE(queue.IsRepeating(a, "z"));

  // The freed entries are used again: a new call of a cancelled name is found and cancelled.
  queue.Add(a, "x", 0.25, 0.1f);
  EXPECT_TRUE(queue.IsPending(a, "x"));
  queue.Cancel(a, "z");
  queue.Cancel(a, "x");
  queue.RunDue(2.0);
  EXPECT_TRUE(acted);
  EXPECT_EQ(ran, (std::vector<std::string>{"z@1", "y@1", "xx@1", "x@2"}));
  EXPECT_EQ(queue.PendingCount(), 0u);
}

// One script of delayed calls and routines under disable, deactivation, destruction and
// time scale 0. Each case says what became of a pending call (due in 0.5 s) and of a
// routine that logs every frame.
Routine EveryFrame(testing::CallLog& log) {
  for (;;) {
    log.Add("tick");
    co_await NextFrame();
  }
}
Routine AfterHalfASecond(testing::CallLog& log) {
  WaitSeconds pause{0.5f};
  co_await pause;
  log.Add("waited");
}

struct LifetimeCase {
  const char* name;
  std::function<void(Runtime&, Object*, Probe*)> act;
  std::size_t ticks_after;  // routine ticks in the 60 frames after the act
  bool call_fired;
  bool wait_done;
};

TEST(CallLifetimes, DelayedCallsSurviveDisableAndDeactivationRoutinesStopOnDeactivation) {
  const LifetimeCase cases[] = {
      {"nothing", [](Runtime&, Object*, Probe*) {}, 60, true, true},
      {"disable", [](Runtime&, Object*, Probe* p) { p->SetEnabled(false); }, 60, true, true},
      {"deactivate", [](Runtime&, Object* o, Probe*) { o->SetActive(false); }, 0, true, false},
      // Present until the flush at the end of that frame: one more tick.
      {"destroy", [](Runtime& rt, Object* o, Probe*) { rt.Destroy(o); }, 1, false, false},
      {"time scale 0", [](Runtime& rt, Object*, Probe*) { rt.GetClock().SetTimeScale(0); }, 60, false, false},
  };
  for (const auto& c : cases) {
    testing::CallLog log;
    testing::EngineHarness t;
    Object* o = t.rt().CreateObject("o");
    Probe* p = AddProbe(o, log, "p");
    p->record_fixed = p->record_frame = false;
    p->Invoke("Ping", 0.5f);
    p->StartRoutine(EveryFrame(log));
    p->StartRoutine(AfterHalfASecond(log));
    t.Frames(1);
    c.act(t.rt(), o, p);
    log.Clear();
    t.Frames(60);
    EXPECT_EQ(log.CountOf("tick"), c.ticks_after) << c.name;
    EXPECT_EQ(log.CountOf("p.Ping"), c.call_fired ? 1u : 0u) << c.name;
    EXPECT_EQ(log.CountOf("waited"), c.wait_done ? 1u : 0u) << c.name;
  }
}

TEST_F(Calls, RealTimeCallsRunAtTimeScaleZeroAndShareCancellingAndLifetime) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  p->record_fixed = p->record_frame = false;
  clock().SetTimeScale(0);
  p->InvokeRepeating("Ping", 0.1f, 0.1f, CallClock::Real);
  p->Invoke("Say", 0.1f);  // game time: frozen
  calls.Clear();
  Advance(0.35f);
  EXPECT_EQ(calls.CountOf("p.Ping"), 3u);
  EXPECT_TRUE(p->IsInvoking("Ping"));
  p->CancelInvoke("Ping");
  EXPECT_FALSE(p->IsInvoking("Ping"));
  EXPECT_TRUE(p->IsInvoking("Say"));
  p->Invoke("Ping", 0.1f, CallClock::Real);
  rt().Destroy(p);
  Advance(0.3f);
  EXPECT_EQ(calls.CountOf("p.Ping"), 3u);
  EXPECT_EQ(rt().Delayed(CallClock::Real).PendingCount(), 0u);
}

Routine Nested(testing::CallLog& log, int depth) {
  log.Add("enter" + std::to_string(depth));
  if (depth < 2) co_await Nested(log, depth + 1);
  WaitSeconds pause{0};
  co_await pause;
  log.Add("leave" + std::to_string(depth));
}

TEST_F(Calls, RoutinesRunTheirFirstSegmentAtOnceAndNestedOnesInOrder) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  p->record_fixed = p->record_frame = false;
  calls.Clear();
  p->StartRoutine(Nested(calls, 0));
  EXPECT_EQ(calls.Joined(), "enter0 enter1 enter2");  // inside the start call
  Frames(1);  // a 0 s wait lasts until the next frame
  EXPECT_EQ(calls.Joined(), "enter0 enter1 enter2 p.start leave2");
  EXPECT_TRUE(RunUntil([&] { return rt().Routines().RunningCount() == 0; }, 10));
  EXPECT_EQ(calls.Joined(), "enter0 enter1 enter2 p.start leave2 leave1 leave0");
}

Routine Waits(testing::CallLog& log, std::function<bool()> ready, std::shared_ptr<bool> done_flag) {
  WaitRealSeconds pause{1.0f};
  co_await pause;
  log.Add("real");
  auto until = WaitUntil{std::move(ready)};
  co_await until;
  log.Add("until");
  struct Op {
    std::shared_ptr<bool> flag;
    bool IsDone() const { return *flag; }
  };
  auto op = std::make_shared<Op>(Op{done_flag});
  auto wait = WaitDone(op);
  co_await wait;
  log.Add("async");
}

TEST_F(Calls, RealTimeWaitsRunAtTimeScaleZeroAndPredicatesAreCheckedEachFrame) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  p->record_fixed = p->record_frame = false;
  calls.Clear();
  clock().SetTimeScale(0);
  bool go = false;
  auto done = std::make_shared<bool>(false);
  std::function<bool()> ready = [&go] { return go; };
  Frames(1);
  calls.Clear();
  p->StartRoutine(Waits(calls, ready, done));
  Advance(1.01f);
  EXPECT_EQ(calls.Joined(), "real");
  go = true;
  Frames(1);
  EXPECT_EQ(calls.Joined(), "real until");
  *done = true;
  Frames(1);
  EXPECT_EQ(calls.Joined(), "real until async");
}

Routine Throws() {
  co_await NextFrame();
  throw std::runtime_error("routine broke");
}

TEST_F(Calls, ARoutineThatThrowsIsLoggedWithItsOwnerAndEnds) {
  Probe* p = AddProbe(rt().CreateObject("owner"), calls, "p");
  p->StartRoutine(Throws());
  Frames(2);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "exception in a routine of owner (Probe): routine broke"));
  EXPECT_EQ(rt().Routines().RunningCount(), 0u);
}

class Stopper : public Component {
  ENG_COMPONENT(Stopper, Component)
 public:
  int steps = 0;
  Routine Loop() {
    for (;;) {
      if (++steps == 3) StopAllRoutines();  // from inside itself
      co_await NextFrame();
    }
  }
  static void Describe(TypeBuilder<Stopper>& b) { b.Method("Loop", &Stopper::Loop); }
};

TEST_F(Calls, ARoutineStartedByNameMayStopItself) {
  auto* s = rt().CreateObject("s")->AddComponent<Stopper>();
  EXPECT_NE(s->StartRoutine("Loop"), 0u);
  Frames(10);
  EXPECT_EQ(s->steps, 3);
  EXPECT_EQ(s->StartRoutine("Nope"), 0u);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the type Stopper has no routine Nope"));
}

class Ticker : public Component {
  ENG_COMPONENT(Ticker, Component)
 public:
  int ticks = 0;
  Routine Tick() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  static void Describe(TypeBuilder<Ticker>& b) { b.Method("Tick", &Ticker::Tick); }
};

TEST_F(Calls, ARoutineCalledByNameFollowsTheActiveRulesOfStartRoutine) {
  Object* o = rt().CreateObject("o");
  auto* t = o->AddComponent<Ticker>();
  t->Invoke("Tick", 0.1f);  // comes due while the object is inactive
  o->SetActive(false);
  Advance(0.5f);
  EXPECT_FALSE(t->CallMethod("Tick"));
  EXPECT_EQ(t->ticks, 0);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the routine Ticker.Tick cannot start on an inactive object"));
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(t->ticks, 0);
  // Started by name while active, it stops with the deactivation like any other routine.
  EXPECT_TRUE(t->CallMethod("Tick"));
  Frames(3);
  o->SetActive(false);
  const int ticks = t->ticks;
  o->SetActive(true);
  Frames(5);
  EXPECT_EQ(t->ticks, ticks);
  EXPECT_EQ(rt().Routines().RunningCount(), 0u);
}

// Destroys its own object at once from inside a routine, then goes on using its members.
class SelfDestroyer : public Component {
  ENG_COMPONENT(SelfDestroyer, Component)
 public:
  bool* freed = nullptr;
  std::vector<std::string>* seen = nullptr;
  int after = 0;
  ~SelfDestroyer() override {
    if (freed) *freed = true;
  }
  Routine Go() {
    co_await NextFrame();
    Ref<SelfDestroyer> self(this);
    GetRuntime().DestroyImmediate(&GetObject());
    ++after;  // still this component's memory until the segment returns
    seen->push_back(std::string(self ? "handle live" : "handle none") + (*freed ? ", freed" : ", kept"));
    co_await NextFrame();
    seen->push_back("resumed");
  }
};

TEST_F(Calls, ARoutineThatDestroysItsObjectAtOnceFinishesItsSegmentOnLiveMemoryAndStops) {
  bool freed = false;
  std::vector<std::string> seen;
  auto* d = rt().CreateObject("o")->AddComponent<SelfDestroyer>();
  d->freed = &freed;
  d->seen = &seen;
  d->StartRoutine(d->Go());
  Frames(1);
  EXPECT_EQ(seen, std::vector<std::string>{"handle none, kept"});
  EXPECT_TRUE(freed);  // freed once the segment returned
  Frames(3);
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(rt().Routines().RunningCount(), 0u);
}

Routine AwaitsTwice(testing::CallLog& log) {
  auto once = WaitUntil{[] { return true; }};
  co_await once;
  log.Add("first");
  co_await once;  // its predicate went to the scheduler
  log.Add("second");
}

TEST_F(Calls, AWaitUntilAwaitedASecondTimeEndsItsRoutineWithAnError) {
  Probe* p = AddProbe(rt().CreateObject("o"), calls, "p");
  p->record_fixed = p->record_frame = false;
  calls.Clear();
  p->StartRoutine(AwaitsTwice(calls));
  Frames(3);
  EXPECT_EQ(calls.Joined(), "p.start first");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "WaitUntil awaited without a predicate"));
  EXPECT_EQ(rt().Routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

// Logs its name every frame; the guard's destructor logs when the routine's frame goes.
Routine Named(testing::CallLog& log, std::string name) {
  struct Guard {
    testing::CallLog& log;
    std::string name;
    ~Guard() { log.Add(name + ".gone"); }
  } guard{log, name};
  for (;;) {
    log.Add(name);
    co_await NextFrame();
  }
}

TEST_F(Calls, StoppingTheRoutinesOfSomeOwnersLeavesTheRestRunningInStartOrder) {
  std::vector<Object*> objects;
  std::vector<Probe*> probes;
  for (int i = 0; i < 8; ++i) {
    objects.push_back(rt().CreateObject("o" + std::to_string(i)));
    probes.push_back(AddProbe(objects.back(), calls, "p" + std::to_string(i)));
    probes.back()->record_fixed = probes.back()->record_frame = false;
  }
  // Two routines on p1 (one by a second component of its object), one on each other.
  Probe* second = AddProbe(objects[1], calls, "q1");
  second->record_fixed = second->record_frame = false;
  for (int i = 0; i < 8; ++i) probes[static_cast<std::size_t>(i)]->StartRoutine(Named(calls, std::to_string(i)));
  second->StartRoutine(Named(calls, "1b"));
  Frames(1);
  calls.Clear();
  objects[1]->SetActive(false);   // both of object 1
  probes[3]->StopAllRoutines();   // the owner's own
  rt().DestroyImmediate(objects[5]);
  // Frames of stopped routines go at once, not at some later pass.
  EXPECT_EQ(calls.Joined(), "p1.disable q1.disable 1.gone 1b.gone 3.gone p5.disable p5.destroy 5.gone");
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "0 2 4 6 7");
  EXPECT_EQ(rt().Routines().RunningCount(), 5u);
  // Routines started after the stops run after the survivors.
  objects[1]->SetActive(true);
  probes[1]->StartRoutine(Named(calls, "again"));
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "0 2 4 6 7 again");
}

}  // namespace
}  // namespace eng
