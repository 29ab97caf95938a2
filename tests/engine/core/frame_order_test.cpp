// The order of one frame, the fixed-step pattern and the clocks.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string>

#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

// Overrides every phase that the expected frame log names for a module. The other FrameSystem
// hooks stay as inherited, and the exact hook mask checked further down relies on that.
class SystemRecorder final : public FrameSystem {
 public:
  explicit SystemRecorder(testing::CallLog& log) : log_(log) {}
  void DeliverIncoming() override { log_.Add("incoming"); }
  void PhysicsStep(float) override { log_.Add("physics"); }
  void DispatchInput() override { log_.Add("input"); }
  void StepTweens() override { log_.Add("tweens"); }
  void StepAnimation() override { log_.Add("animation"); }
  void Layout() override { log_.Add("layout"); }
  void Render() override { log_.Add("render"); }
  void ApplySceneLoads() override { log_.Add("loads"); }

 private:
  testing::CallLog& log_;
};

// Resumes at the point its kind waits for and logs only after that, so an entry in the log marks
// the resumption, not the start. The log is held by reference across the wait and must outlive the
// routine.
Routine WaitThenLog(testing::CallLog& log, int kind) {
  if (kind == 0) co_await NextFrame();
  if (kind == 1) co_await NextFixedStep();
  if (kind == 2) co_await EndOfFrame();
  log.Add(kind == 0 ? "routine" : kind == 1 ? "fixed-routine" : "end-of-frame");
}

// Both hooks ask the clock the same question, DeltaTime(). The two lists show that the answer
// depends on which hook is running.
struct Reader : Component {
  ENG_COMPONENT(Reader, Component)
 public:
  std::vector<float> fixed_deltas, frame_deltas;
  void OnFixedStep() override { fixed_deltas.push_back(GetRuntime().GetClock().DeltaTime()); }
  void OnFrame() override { frame_deltas.push_back(GetRuntime().GetClock().DeltaTime()); }
};
// Overrides OnStart and no frame hook, so other tests also use it as the type the frame loop has
// no reason to visit.
struct FrameReader : Component {
  ENG_COMPONENT(FrameReader, Component)
 public:
  std::uint64_t first_frame = 0;
  void OnStart() override { first_frame = GetRuntime().GetClock().FrameCount(); }
};
// Hooks overridden at different depths: the frame loop calls only what a type overrides,
// wherever in its chain that is.
struct AfterFrameBase : Component {
  ENG_COMPONENT(AfterFrameBase, Component)
 public:
  int after_frames = 0;
  void OnAfterFrame() override { ++after_frames; }
};
// Adds a per-frame hook of its own and takes the after-frame hook from its base, so the hooks of
// one object come from two levels of the chain.
struct InheritsAfterFrame : AfterFrameBase {
  ENG_COMPONENT(InheritsAfterFrame, AfterFrameBase)
 public:
  int frames = 0;

 private:
  void OnFrame() override { ++frames; }
};
// Logs its object's name at each frame and after-frame hook.
struct NameLogger : Component {
  ENG_COMPONENT(NameLogger, Component)
 public:
  testing::CallLog* log = nullptr;
  void OnFrame() override { log->Add(GetObject().GetName()); }
  void OnAfterFrame() override { log->Add(GetObject().GetName() + "+"); }
};
class FrameOrder : public testing::EngineTest {};

TEST_F(FrameOrder, OneFrameRunsEveryPhaseInItsPlace) {
  SystemRecorder systems(calls);
  rt().AddSystem(&systems, SystemOrder::Game);
  Object* o = rt().CreateObject("o");
  Probe* p = AddProbe(o, calls, "p");
  Object* doomed = rt().CreateObject("doomed");
  // With both records off this probe logs only its start, disable and destroy, which keeps its
  // frame and fixed hooks out of the expected line.
  AddProbe(doomed, calls, "d")->record_frame = false;
  doomed->GetComponent<Probe>()->record_fixed = false;
  // A delay of 0 does not call Ping here. It comes due in the next frame, after the per-frame
  // hooks and before the waiting routine resumes.
  p->Invoke("Ping", 0);
  p->StartRoutine(WaitThenLog(calls, 0));
  p->StartRoutine(WaitThenLog(calls, 1));
  p->StartRoutine(WaitThenLog(calls, 2));
  // The object is only marked. It still gets its start in the coming frame, and its disable and
  // destroy come after the end-of-frame routines and before the scene loads.
  rt().Destroy(doomed);
  // Drops the create and enable entries of the setup, so the log holds one frame and nothing else.
  calls.Clear();

  rt().Step(0.02f);  // exactly one fixed step
  EXPECT_EQ(calls.Joined(),
            "incoming p.start d.start p.fixed fixed-routine physics input p.frame p.Ping routine tweens animation "
            "p.after layout render end-of-frame d.disable d.destroy loads");
  // The module lives on this test's stack while the runtime belongs to the fixture and outlives
  // it, so it has to be taken out before the body returns.
  rt().RemoveSystem(&systems);
}

// With h = 0.02, frame 1 gathers 0.0167 and takes no step. Frame 2 reaches 0.0333, takes one and
// keeps 0.0133. The rest shrinks by 0.0033 a frame until frame 6 lands on 0.02 itself, where
// rounding decides whether the step falls in this frame or the next.
TEST_F(FrameOrder, SixtyHertzFramesOverFiftyHertzStepsTakeZeroOrOneStep) {
  // Single-precision accumulation of 1/60 against h = 0.02.
  std::string pattern;
  std::uint64_t before = clock().FixedStepCount();
  for (int i = 0; i < 12; ++i) {
    rt().Step(testing::kFrame);
    // Appends the steps this one frame took, a single digit here, so the string reads frame by
    // frame.
    pattern += std::to_string(clock().FixedStepCount() - before);
    before = clock().FixedStepCount();
  }
  EXPECT_EQ(pattern, "011111011111");  // five steps in every six frames
  // 12 + 48 frames make 60, which at 1/60 is one second, or 50 steps of 0.02.
  Frames(48);
  EXPECT_EQ(clock().FixedStepCount(), 50u);  // one simulated second
  EXPECT_EQ(clock().FrameCount(), 60u);
}

TEST_F(FrameOrder, FixedStepDeltaReadsTheStepAndTimeScaleZeroRunsNone) {
  auto* r = rt().CreateObject("r")->AddComponent<Reader>();
  Frames(3);
  // Three frames take 0, 1 and 1 steps. The assertion stops the test here if the list is shorter,
  // since the next lines index into it.
  ASSERT_EQ(r->fixed_deltas.size(), 2u);
  EXPECT_FLOAT_EQ(r->fixed_deltas[0], 0.02f);
  EXPECT_FLOAT_EQ(r->frame_deltas[0], testing::kFrame);

  clock().SetTimeScale(0);
  std::uint64_t steps = clock().FixedStepCount();
  float game_time = clock().Time();
  Frames(120);
  EXPECT_EQ(clock().FixedStepCount(), steps);
  // Exact equality is meant: a scaled delta of zero must add nothing at all, not merely very
  // little.
  EXPECT_EQ(clock().Time(), game_time);
  EXPECT_EQ(r->frame_deltas.back(), 0.0f);  // per-frame hooks go on
  // Real time ignores the scale: 3 + 120 frames of 1/60 give 2.05 seconds.
  EXPECT_GT(clock().RealTimeSinceStartup(), 2.0f);
}

// One long frame separates the two clocks: the game delta stops at its cap while real time takes
// the full 5 seconds. The jump then adds 90 to real time alone, giving 95, and counts no frame.
TEST_F(FrameOrder, ClocksCountFramesFromOneAndCapTheGameDelta) {
  auto* r = rt().CreateObject("r")->AddComponent<FrameReader>();
  rt().Step(5.0f);  // a stall
  EXPECT_EQ(r->first_frame, 1u);
  EXPECT_FLOAT_EQ(clock().DeltaTime(), Clock::kMaxGameDelta);
  EXPECT_FLOAT_EQ(clock().RealTimeSinceStartup(), 5.0f);
  clock().JumpRealTime(90);
  EXPECT_FLOAT_EQ(clock().RealTimeSinceStartup(), 95.0f);
  EXPECT_EQ(clock().FrameCount(), 1u);
}

// Logs its name in the scene-load phase; may throw there.
class LoadPhaseModule final : public FrameSystem {
 public:
  LoadPhaseModule(testing::CallLog& log, std::string name, bool throws = false)
      : log_(log), name_(std::move(name)), throws_(throws) {}
  void ApplySceneLoads() override {
    // Logged before the throw, so a module that breaks still leaves its place in the order.
    log_.Add(name_);
    if (throws_) throw std::runtime_error("module broke");
  }

 private:
  testing::CallLog& log_;
  std::string name_;
  bool throws_;
};

// Overrides the three calls outside the frame's phases, and logs them.
class LifecycleModule final : public FrameSystem {
 public:
  explicit LifecycleModule(testing::CallLog& log) : log_(log) {}
  void OnEntityDestroyed(const Entity&) override { log_.Add("destroyed"); }
  void OnApplicationPause(bool paused) override { log_.Add(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { log_.Add(focused ? "focus" : "blur"); }

 private:
  testing::CallLog& log_;
};

// The runtime calls a module only in the phases its type overrides.
TEST_F(FrameOrder, AModuleIsCalledForTheHooksItsTypeOverrides) {
  // The mask comes from the type alone, with no instance made. Comparing for equality catches a
  // hook wrongly included as well as one left out.
  EXPECT_EQ(SystemHooksOf<SystemRecorder>(), unsigned{kDeliverIncomingHook | kPhysicsStepHook | kDispatchInputHook |
                                                      kStepTweensHook | kStepAnimationHook | kLayoutHook |
                                                      kRenderHook | kApplySceneLoadsHook});
  EXPECT_EQ(SystemHooksOf<LoadPhaseModule>(), unsigned{kApplySceneLoadsHook});
  EXPECT_EQ(SystemHooksOf<LifecycleModule>(), unsigned{kEntityDestroyedHook | kPauseHook | kFocusHook});
  LifecycleModule module(calls);
  rt().AddSystem(&module, SystemOrder::Game);
  rt().Destroy(rt().CreateObject("doomed"));
  // The destroyed call comes when this frame flushes the marked object. Pause and blur below
  // arrive from the setters themselves, with no frame in between.
  Frames(1);
  rt().SetPause(true);
  rt().SetFocus(false);
  EXPECT_EQ(calls.Joined(), "destroyed pause blur");
  rt().RemoveSystem(&module);
}

// The order value decides first, and modules with an equal one keep the order they were added in:
// game was added before second-game, though scenes came between them.
TEST_F(FrameOrder, ModulesRunInTheirDeclaredOrderWhateverOrderTheyWereAddedIn) {
  LoadPhaseModule game(calls, "game"), scenes(calls, "scenes"), resources(calls, "resources"),
      second_game(calls, "second-game");
  rt().AddSystem(&game, SystemOrder::Game);
  rt().AddSystem(&scenes, SystemOrder::Scenes);
  rt().AddSystem(&second_game, SystemOrder::Game);
  rt().AddSystem(&resources, SystemOrder::Resources);
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "resources scenes game second-game");
  for (FrameSystem* s : std::initializer_list<FrameSystem*>{&game, &scenes, &resources, &second_game})
    rt().RemoveSystem(s);
}

// Logs "name.render" and "name.loads"; runs `on_loads` in the latter.
class ScriptedModule final : public FrameSystem {
 public:
  ScriptedModule(testing::CallLog& log, std::string name) : log_(log), name_(std::move(name)) {}
  // Taking part in two phases lets a change made during the loads show up in the render pass of
  // the following frame.
  void Render() override { log_.Add(name_ + ".render"); }
  void ApplySceneLoads() override {
    log_.Add(name_ + ".loads");
    if (on_loads) on_loads();
  }
  std::function<void()> on_loads;

 private:
  testing::CallLog& log_;
  std::string name_;
};

// Each phase reaches the modules that take part in it as the list of modules changes: one
// removed during a pass is skipped at once, one added joins from the next pass in its place.
TEST_F(FrameOrder, ModulesAddedOrRemovedDuringAPassLeaveAtOnceAndJoinFromTheNextPass) {
  // The logs give the order Render, Scenes, Game within the loads phase, so when a runs its
  // callback l has already been called and b has not.
  ScriptedModule a(calls, "a"), b(calls, "b"), d(calls, "d");
  LoadPhaseModule loads_only(calls, "l");
  auto frame = [&] {
    calls.Clear();
    Frames(1);
    return calls.Joined();
  };
  rt().AddSystem(&b, SystemOrder::Game);
  rt().AddSystem(&loads_only, SystemOrder::Render);
  rt().AddSystem(&a, SystemOrder::Scenes);
  EXPECT_EQ(frame(), "a.render b.render l a.loads b.loads");
  // Removing b cancels a call still to come in this pass, while removing l changes nothing until
  // the next one. The new d sorts ahead of a, yet must neither run now nor cause a to run twice.
  a.on_loads = [&] {
    rt().RemoveSystem(&b);
    rt().RemoveSystem(&loads_only);
    rt().AddSystem(&d, SystemOrder::Resources);
  };
  EXPECT_EQ(frame(), "a.render b.render l a.loads");
  // Without this the callback would run again in the next frame, removing modules already gone and
  // adding d a second time.
  a.on_loads = nullptr;
  EXPECT_EQ(frame(), "d.render a.render d.loads a.loads");
  // Only a and d are still registered, because b and l left inside the callback.
  rt().RemoveSystem(&a);
  rt().RemoveSystem(&d);
}

TEST_F(FrameOrder, AModuleThatThrowsIsLoggedAndTheFrameStillFlushesAndGoesOn) {
  LoadPhaseModule broken(calls, "broken", true), after(calls, "after");
  rt().AddSystem(&broken, SystemOrder::Scenes);
  rt().AddSystem(&after, SystemOrder::Game);
  Object* doomed = rt().CreateObject("doomed");
  AddProbe(doomed, calls, "d")->record_frame = false;
  doomed->GetComponent<Probe>()->record_fixed = false;
  // Lets the doomed object start first, so the next frame logs only its disable and destroy. The
  // broken module already throws in this frame too.
  Frames(1);
  rt().Destroy(doomed);
  calls.Clear();
  Frames(1);
  EXPECT_EQ(calls.Joined(), "d.disable d.destroy broken after");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "exception in the scene loads of the scene module: module broke"));
  Frames(1);
  // The log was last cleared two frames ago, so a count of 2 means the module behind the broken
  // one was reached in both.
  EXPECT_EQ(calls.CountOf("after"), 2u);
  rt().RemoveSystem(&broken);
  rt().RemoveSystem(&after);
}

}  // namespace
}  // namespace eng

namespace eng {
namespace {

TEST_F(FrameOrder, OnlyTheFrameHooksATypeOverridesAreCalled) {
  // Expected answers for one type, one flag for each of the three frame hooks. The plain Component
  // row pins down that the base's own empty hooks do not count as overrides.
  struct Case {
    const TypeInfo& type;
    bool fixed, frame, after;
  };
  TypeRegistry& types = rt().Types();
  const Case cases[] = {
      {types.Add<Component>(), false, false, false},  {types.Add<FrameReader>(), false, false, false},
      {types.Add<Reader>(), true, true, false},       {types.Add<AfterFrameBase>(), false, false, true},
      {types.Add<InheritsAfterFrame>(), false, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.type.Runs(kFixedStepHook), c.fixed) << c.type.Name();
    EXPECT_EQ(c.type.Runs(kFrameHook), c.frame) << c.type.Name();
    EXPECT_EQ(c.type.Runs(kAfterFrameHook), c.after) << c.type.Name();
  }
  auto* derived = rt().CreateObject("o")->AddComponent<InheritsAfterFrame>();
  Frames(3);
  EXPECT_EQ(derived->frames, 3);
  EXPECT_EQ(derived->after_frames, 3) << "a hook of the base runs for the derived type";
}

// The frame visits only the components whose types run a hook; which ones, and their order,
// must survive components going away (leaving holes, then squeezed out, renumbering the
// rest) and new ones coming.
TEST_F(FrameOrder, FrameHooksKeepCreationOrderAcrossRemovalsAndAdditions) {
  // A local log will do here, because the loggers write only from frame hooks and no frame runs
  // after the body ends.
  testing::CallLog log;
  std::map<std::string, Object*> objects;
  auto add = [&](const std::string& name) {
    Object* o = rt().CreateObject(name);
    // Puts a component that runs no frame hook before each logger, so a logger's place in the full
    // list differs from its place among those that run.
    o->AddComponent<FrameReader>();  // runs no frame hook
    o->AddComponent<NameLogger>()->log = &log;
    objects[name] = o;
  };
  // Steps two frames: the first flushes the destroyed objects and its log is thrown away, the
  // second shows who is left. The map keeps pointers to destroyed objects, so each name may be
  // passed only once.
  auto frame_after = [&](std::initializer_list<const char*> destroyed) {
    for (const char* name : destroyed) rt().Destroy(objects[name]);
    Frames(1);  // their hooks still run in the frame they are destroyed in
    log.Clear();
    Frames(1);
    return log.Joined();
  };
  for (const char* name : {"a", "b", "c", "d", "e"}) add(name);
  EXPECT_EQ(frame_after({}), "a b c d e a+ b+ c+ d+ e+");
  EXPECT_EQ(frame_after({"b"}), "a c d e a+ c+ d+ e+");
  EXPECT_EQ(frame_after({"c", "d"}), "a e a+ e+");
  // Added after b, c and d have gone, f must still come last and not take over one of their
  // places.
  add("f");
  EXPECT_EQ(frame_after({}), "a e f a+ e+ f+");
}

}  // namespace
}  // namespace eng
