// The lifecycle of components on inactive, disabled, destroyed and mid-frame-created
// objects, as one table of scripted cases.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

// Makes a probe tagged "n" on a new object during its own per-frame or fixed-step hook.
class Spawner : public Component {
  ENG_COMPONENT(Spawner, Component)
 public:
  // Must be set before the first frame, since Spawn() uses it unchecked.
  testing::CallLog* log = nullptr;
  bool in_fixed = false;
  // Set before the probe is made. Without it every further frame or fixed step would spawn another
  // "n".
  bool done = false;
  void Spawn() {
    if (done) return;
    done = true;
    log->Add("spawn");
    AddProbe(GetRuntime().CreateObject("n"), *log, "n");
  }

 protected:
  void OnFixedStep() override {
    if (in_fixed) Spawn();
  }
  void OnFrame() override {
    if (!in_fixed) Spawn();
  }
};

// Runs `on_create` and `on_disable` from those hooks.
class HookCalls : public Component {
  ENG_COMPONENT(HookCalls, Component)
 public:
  // On an active object outside a construction scope, creation runs as soon as the component is
  // added, too early for a callback set afterwards. A script that uses this one therefore opens a
  // scope first.
  std::function<void()> on_create;
  std::function<void()> on_disable;

 protected:
  void OnCreate() override {
    if (on_create) on_create();
  }
  void OnDisable() override {
    if (on_disable) on_disable();
  }
};

// A script drives a fresh engine and writes to the log, which is then joined with spaces and
// compared whole with the expected text, so an extra hook fails a case just as a missing one does.
struct LifecycleCase {
  const char* name;
  std::function<void(testing::EngineHarness&, Runtime&, testing::CallLog&)> script;
  const char* expected;
};

using Lifecycle = testing::EngineHarness;

// Each script logs "|" between its steps so the expectation shows when hooks ran.
const LifecycleCase kCases[] = {
    {"active object: create and enable at once, start before the first frame hook",
     [](auto& t, Runtime& rt, auto& log) {
       AddProbe(rt.CreateObject("a"), log, "a")->record_fixed = false;
       log.Add("|");
       t.Frames(1);
     },
     "a.create a.enable | a.start a.frame a.after"},
    {"inactive object: creation waits for the first activation",
     [](auto& t, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       // Has to come before the probe is added; on an active object the create and enable hooks
       // would run at once.
       o->SetActive(false);
       AddProbe(o, log, "a")->record_fixed = false;
       t.Frames(2);
       log.Add("|");
       o->SetActive(true);
       log.Add("|");
       t.Frames(1);
     },
     "| a.create a.enable | a.start a.frame a.after"},
    {"inactive parent: a child with components waits too",
     [](auto& t, Runtime& rt, auto& log) {
       Object* parent = rt.CreateObject("parent");
       parent->SetActive(false);
       Object* child = rt.CreateObject("child", parent);
       AddProbe(child, log, "c")->record_frame = false;
       t.Frames(1);
       log.Add("|");
       // The child was active itself all along and only its parent held it back, so this one call
       // runs both its owed hooks before any frame.
       parent->SetActive(true);
     },
     "| c.create c.enable"},
    {"disabled component: created, never started until enabled",
     [](auto& t, Runtime& rt, auto& log) {
       Probe* p = nullptr;
       {
         // Holds the hooks back until the block ends, which gives time to disable the probe first.
         // Its creation then still runs, but its enable waits for SetEnabled(true).
         Runtime::ConstructionScope scope(rt);
         p = AddProbe(rt.CreateObject("a"), log, "a");
         p->record_fixed = false;
         p->SetEnabled(false);
       }
       t.Frames(2);
       log.Add("|");
       p->SetEnabled(true);
       log.Add("|");
       t.Frames(1);
     },
     "a.create | a.enable | a.start a.frame a.after"},
    {"deactivation: disable, no hooks while inactive, enable again without a second start",
     [](auto& t, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       AddProbe(o, log, "a")->record_frame = false;
       o->GetComponent<Probe>()->record_fixed = false;
       t.Frames(1);
       log.Add("|");
       o->SetActive(false);
       t.Frames(3);
       // The enable hook runs inside this call. The frame after it logs no second start, as the
       // component started before it was deactivated.
       o->SetActive(true);
       t.Frames(1);
     },
     "a.create a.enable a.start | a.disable a.enable"},
    {"destroy: present and given its hooks until the end of the frame",
     [](auto& t, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       Probe* p = AddProbe(o, log, "a");
       p->record_fixed = false;
       // A handle to follow the probe past its destruction: it reads as empty after the flush,
       // where the raw pointer could no longer be used.
       Ref<Probe> handle(p);
       t.Frames(1);
       log.Clear();
       rt.Destroy(o);
       log.Add(rt.Find("a") == o ? "found" : "gone");
       log.Add("|");
       t.Frames(1);
       log.Add(handle ? "alive" : "none");
       log.Add(rt.Find("a") ? "found" : "gone");
     },
     "found | a.frame a.after a.disable a.destroy none gone"},
    {"destroy: children go first",
     [](auto& t, Runtime& rt, auto& log) {
       Object* parent = rt.CreateObject("parent");
       Object* child = rt.CreateObject("child", parent);
       AddProbe(parent, log, "p")->record_frame = false;
       AddProbe(child, log, "c")->record_frame = false;
       // No frame has run yet, so the starts are still owed. Both probes get them in the frame
       // that destroys them, parent first, while the destruction itself goes child first.
       log.Clear();
       rt.Destroy(parent);
       t.Frames(1);
     },
     "p.start c.start c.disable c.destroy p.disable p.destroy"},
    {"destroy an object that never became active: no hooks",
     [](auto& t, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       o->SetActive(false);
       AddProbe(o, log, "a");
       // The probe was never created in the sense of its hooks, so no disable or destroy is owed
       // either. The check on the roots shows that the object went all the same.
       rt.Destroy(o);
       t.Frames(1);
       log.Add(rt.Roots().empty() ? "empty" : "left");
     },
     "empty"},
    {"destroy after a delay of game seconds",
     [](auto& t, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       Probe* p = AddProbe(o, log, "a");
       p->record_fixed = p->record_frame = false;
       rt.Destroy(o, 0.5f);
       // Half a second is 30 frames of 1/60. After 29 the delay has not run out (0.483), and two
       // more reach 0.517, so rounding at frame 30 cannot change the result.
       t.Frames(29);
       log.Add("|");
       t.Frames(2);
     },
     "a.create a.enable a.start | a.disable a.destroy"},
    {"destroy immediately: at once, hooks included",
     [](auto&, Runtime& rt, auto& log) {
       Object* o = rt.CreateObject("a");
       AddProbe(o, log, "a");
       // No frame is stepped in this case: the hooks run inside the call, and disable and destroy
       // come even though the probe never started.
       rt.DestroyImmediate(o);
       log.Add(rt.Roots().empty() ? "empty" : "left");
     },
     "a.create a.enable a.disable a.destroy empty"},
    {"made in a per-frame hook: created at once, started next frame",
     [](auto& t, Runtime& rt, auto& log) {
       auto* s = rt.CreateObject("s")->AddComponent<Spawner>();
       s->log = &log;
       t.Frames(1);
       log.Add("|");
       // The second frame of 1/60 is the first to take a fixed step (0.0333 against 0.02), and
       // "n.fixed" after "n.start" shows that the start comes before it.
       t.Frames(1);
     },
     "spawn n.create n.enable | n.start n.fixed n.frame n.after"},
    {"made in a fixed step: started before that frame's per-frame hooks",
     [](auto& t, Runtime& rt, auto& log) {
       auto* s = rt.CreateObject("s")->AddComponent<Spawner>();
       s->log = &log;
       s->in_fixed = true;
       // A frame of 0.02 takes a fixed step straight away, which a first frame of 1/60 would not.
       // The probe logs no "n.fixed", because it starts only after the step that made it.
       t.Frames(1, 0.02f);
     },
     "spawn n.create n.enable n.start n.frame n.after"},
    {"a scope's end runs each root's hooks in turn, a later child's with its root's",
     [](auto&, Runtime& rt, auto& log) {
       // The scope lasts until the lambda returns, so its hooks come after the "|" below. Within
       // one root's tree all creations run before the enables; that is why c, made after b, still
       // goes ahead of it.
       Runtime::ConstructionScope scope(rt);
       Object* a = rt.CreateObject("a");
       AddProbe(a, log, "a");
       AddProbe(rt.CreateObject("b"), log, "b");
       AddProbe(rt.CreateObject("c", a), log, "c");
       log.Add("|");
     },
     "| a.create c.create a.enable c.enable b.create b.enable"},
    {"a creation hook that moves a later root of its scope into its own subtree wakes it there",
     [](auto&, Runtime& rt, auto& log) {
       Runtime::ConstructionScope scope(rt);
       Object* a = rt.CreateObject("a");
       auto* hook = a->AddComponent<HookCalls>();
       Object* c = rt.CreateObject("c", a);
       AddProbe(c, log, "c");
       Object* b = rt.CreateObject("b");
       AddProbe(b, log, "b");
       AddProbe(rt.CreateObject("d"), log, "d");
       // Runs when the scope closes, after the locals declared below it are gone, so the object
       // pointers are captured by value.
       hook->on_create = [b, c, &log] {
         // By now b is waiting as a root of its own. It must be woken once, in its new place under
         // c, and not again when its former turn comes.
         log.Add("move");
         b->SetParent(c, false);
       };
       log.Add("|");
     },
     "| move c.create c.enable b.create b.enable d.create d.enable"},
    {"a disable hook that changes activity elsewhere: those hooks run at once, then the rest of the tree's",
     [](auto&, Runtime& rt, auto& log) {
       Object* tray = rt.CreateObject("tray");
       Object* first = rt.CreateObject("first", tray);
       // Added before the probe on the same object, so its disable callback runs ahead of
       // "f.disable".
       auto* hook = first->AddComponent<HookCalls>();
       AddProbe(first, log, "f");
       AddProbe(rt.CreateObject("second", first), log, "s");
       AddProbe(rt.CreateObject("third", tray), log, "t");
       Object* other = rt.CreateObject("other");
       other->SetActive(false);
       AddProbe(other, log, "o");
       AddProbe(rt.CreateObject("page"), log, "p");
       // Changes two other trees while the tray's deactivation is under way. Their hooks must all
       // fall between the two bars, before any probe in the tray hears of its own disable.
       hook->on_disable = [other, &rt, &log] {
         log.Add("|");
         other->SetActive(true);
         rt.Find("page")->SetActive(false);
         log.Add("|");
       };
       log.Clear();
       tray->SetActive(false);
     },
     "| o.create o.enable p.disable | f.disable s.disable t.disable"},
    {"objects activated in a scope run their owed hooks at its end, after the hooks run before",
     [](auto&, Runtime& rt, auto& log) {
       Object* never = rt.CreateObject("n");  // never active yet: its creation is owed
       never->SetActive(false);
       AddProbe(never, log, "n");
       Object* again = rt.CreateObject("g");  // created, then deactivated: its enable is owed
       AddProbe(again, log, "g");
       again->SetActive(false);
       AddProbe(rt.CreateObject("a"), log, "a");
       log.Add("|");
       {
         Runtime::ConstructionScope scope(rt);
         never->SetActive(true);
         again->SetActive(true);
         // Follows the first bar directly in the expected text, which shows that neither SetActive
         // call ran a hook while the scope was open.
         log.Add("|");
       }
     },
     "g.create g.enable g.disable a.create a.enable | | n.create n.enable g.enable"},
};

TEST(LifecycleTable, EveryCaseRunsItsHooksInOrder) {
  for (const auto& c : kCases) {
    testing::CallLog log;  // outlives the runtime, whose shutdown still logs
    Lifecycle t;
    c.script(t, t.rt(), log);
    // Compared while the engine still stands, so the hooks of its shutdown are not part of any
    // expected text.
    EXPECT_EQ(log.Joined(), c.expected) << c.name;
  }
}

class Thrower : public Component {
  ENG_COMPONENT(Thrower, Component)
 protected:
  void OnFrame() override { throw std::runtime_error("boom"); }
};

// The throwing object is created first, so its hook fails before the good one's turn. The good
// probe's full sequence shows that the rest of the pass and the after-frame hooks still ran.
TEST(LifecycleTable, AHookThatThrowsIsLoggedAndTheFrameGoesOn) {
  testing::CallLog log;
  Lifecycle t;
  t.rt().CreateObject("bad")->AddComponent<Thrower>();
  AddProbe(t.rt().CreateObject("good"), log, "g")->record_fixed = false;
  t.Frames(1);
  EXPECT_EQ(log.Joined(), "g.create g.enable g.start g.frame g.after");
  EXPECT_TRUE(t.log().Contains(LogLevel::Error, "exception in OnFrame of bad (Thrower): boom"));
}

TEST(LifecycleTable, ShutdownDestroysEverythingWithItsHooks) {
  // Declared outside the block because the runtime's destructor writes to it, and the check comes
  // after that.
  testing::CallLog log;
  {
    Runtime rt;
    Object* o = rt.CreateObject("a");
    AddProbe(rt.CreateObject("b", o), log, "b");
    log.Clear();
  }
  EXPECT_EQ(log.Joined(), "b.disable b.destroy");
}

// The roots are empty as soon as Kill() returns. The log is checked only after the block, so the
// destructor that follows must stay silent as well.
TEST(LifecycleTable, AKillRunsNoHooks) {
  testing::CallLog log;
  {
    Runtime rt;
    AddProbe(rt.CreateObject("a"), log, "a");
    log.Clear();
    rt.Kill();
    EXPECT_TRUE(rt.Roots().empty());
  }
  EXPECT_TRUE(log.Entries().empty());
}

// A module that takes part in the frames of the runtime it was made on, and leaves them as it goes.
class FrameModule final : public FrameSystem {
 public:
  // Registers itself on construction and removes itself on destruction, so the runtime it refers
  // to must still be usable when it goes.
  explicit FrameModule(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Game); }
  ~FrameModule() override { rt_.RemoveSystem(this); }

 private:
  Runtime& rt_;
};

TEST(LifecycleTable, AModuleMadeAfterAKillGoesBeforeTheRuntimesFrameLists) {
  // Code that asks for a module after the kill makes a fresh one; the runtime's end must take
  // it out while its lists still stand (the sanitizer suite sees a write into freed lists).
  auto rt = std::make_unique<Runtime>();
  rt->Kill();
  // The runtime builds this module and owns it, so resetting the pointer below runs the module's
  // destructor, which calls back into the runtime being torn down.
  rt->Service<FrameModule>();
  rt.reset();
}

}  // namespace
}  // namespace eng
