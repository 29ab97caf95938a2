// The order of destruction hooks when hooks destroy, mark or make other things while a
// subtree goes, as one table of scripted cases: each hook runs once, in its place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/multicast.h"
#include "engine/testing/engine_test.h"
#include "probe.h"

namespace eng {
namespace {

// A probe that acts from its disable or destruction hook, after logging it.
class Actor : public Probe {
  ENG_COMPONENT(Actor, Probe)
 public:
  std::function<void()> on_disable;
  std::function<void()> on_destroy;

 protected:
  void OnDisable() override {
    Probe::OnDisable();
    if (on_disable) on_disable();
  }
  void OnDestroy() override {
    Probe::OnDestroy();
    if (on_destroy) on_destroy();
  }
};

Actor* AddActor(Object* o, testing::CallLog& log, std::string tag) {
  Runtime::ConstructionScope scope(o->GetRuntime());  // its hooks wait for the log
  Actor* a = o->AddComponent<Actor>();
  a->log = &log;
  a->tag = std::move(tag);
  a->record_fixed = a->record_frame = false;
  return a;
}

// A parent "p" with children "a", "b", "c"; "a" has a child "g". Each has an actor of its name.
struct Family {
  Object* p;
  Object* a;
  Object* b;
  Object* c;
  Object* g;
  Actor* actor(Object* o) const { return o->GetComponent<Actor>(); }
};

Family MakeFamily(Runtime& rt, testing::CallLog& log) {
  Family f{};
  f.p = rt.CreateObject("p");
  f.a = rt.CreateObject("a", f.p);
  f.b = rt.CreateObject("b", f.p);
  f.c = rt.CreateObject("c", f.p);
  f.g = rt.CreateObject("g", f.a);
  for (Object* o : {f.p, f.a, f.b, f.c, f.g}) AddActor(o, log, o->GetName());
  return f;
}

struct DestroyCase {
  const char* name;
  // Gives the family's hooks their actions (may make more objects); the log is cleared after.
  std::function<void(Runtime&, Family&, testing::CallLog&)> setup;
  // The objects marked with Destroy, in this order, before a frame's flush; none: "p" is
  // destroyed at once.
  std::vector<std::string> marks;
  const char* expected;
};

constexpr const char* kInOrder =
    "g.disable g.destroy a.disable a.destroy b.disable b.destroy c.disable c.destroy p.disable p.destroy";
constexpr const char* kLaterSiblingFirst =
    "g.disable g.destroy a.disable a.destroy c.disable c.destroy b.disable b.destroy p.disable p.destroy";

// a's destruction hook destroys c at once.
void ADestroysC(Runtime& rt, Family& f, testing::CallLog&) {
  Ref<Object> c(f.c);
  f.actor(f.a)->on_destroy = [&rt, c] { rt.DestroyImmediate(c.Get()); };
}

const DestroyCase kCases[] = {
    {"at once: children first, in child order, each subtree before the next", nullptr, {}, kInOrder},
    {"at the flush: the same order", nullptr, {"p"}, kInOrder},
    {"parent marked before its child: one teardown, the child's hooks once", nullptr, {"p", "b"}, kInOrder},
    {"child marked before its parent: the child goes first, then the rest in order",
     nullptr,
     {"b", "p"},
     "b.disable b.destroy g.disable g.destroy a.disable a.destroy c.disable c.destroy p.disable p.destroy"},
    {"a hook destroys a later sibling at once: it goes there, and not again", ADestroysC, {}, kLaterSiblingFirst},
    {"the same during the flush", ADestroysC, {"p"}, kLaterSiblingFirst},
    {"a hook destroys an earlier sibling, torn down but not yet freed: no hook twice",
     [](Runtime& rt, Family& f, testing::CallLog& log) {
       Ref<Object> a(f.a);
       f.actor(f.b)->on_destroy = [&rt, &log, a] {
         log.Add(a ? "a-listed" : "a-none");
         if (a) rt.DestroyImmediate(a.Get());
       };
     },
     {},
     "g.disable g.destroy a.disable a.destroy b.disable b.destroy a-listed c.disable c.destroy p.disable p.destroy"},
    {"a hook marks a later sibling for the flush: it goes in its place, once",
     [](Runtime& rt, Family& f, testing::CallLog&) {
       Ref<Object> c(f.c);
       f.actor(f.a)->on_disable = [&rt, c] { rt.Destroy(c); };
     },
     {"p"},
     kInOrder},
    {"a hook destroys its parent at once: the teardown under way goes on, once",
     [](Runtime& rt, Family& f, testing::CallLog&) {
       Ref<Object> p(f.p);
       f.actor(f.b)->on_destroy = [&rt, p] { rt.DestroyImmediate(p.Get()); };
     },
     {},
     kInOrder},
    {"a hook destroys a grandchild of a later sibling at once",
     [](Runtime& rt, Family& f, testing::CallLog& log) {
       Ref<Object> x(rt.CreateObject("x", f.c));
       AddActor(x.Get(), log, "x");
       f.actor(f.a)->on_destroy = [&rt, x] { rt.DestroyImmediate(x.Get()); };
     },
     {},
     "g.disable g.destroy a.disable a.destroy x.disable x.destroy b.disable b.destroy c.disable c.destroy p.disable "
     "p.destroy"},
    {"a hook adds a child to the dying parent: it is made at once and goes after the others",
     [](Runtime& rt, Family& f, testing::CallLog& log) {
       Object* p = f.p;
       f.actor(f.a)->on_destroy = [&rt, &log, p] { AddActor(rt.CreateObject("n", p), log, "n"); };
     },
     {},
     "g.disable g.destroy a.disable a.destroy n.create n.enable b.disable b.destroy c.disable c.destroy n.disable "
     "n.destroy p.disable p.destroy"},
    {"a component destroyed by its neighbour's hook while their object goes: hooks once",
     [](Runtime& rt, Family& f, testing::CallLog& log) {
       Ref<Actor> second(AddActor(f.b, log, "b2"));
       f.actor(f.b)->on_disable = [&rt, second] { rt.DestroyImmediate(second.Get()); };
     },
     {"b", "p"},
     "b.disable b2.disable b2.destroy b.destroy g.disable g.destroy a.disable a.destroy c.disable c.destroy "
     "p.disable p.destroy"},
    {"a hook destroys a live object elsewhere at once",
     [](Runtime& rt, Family& f, testing::CallLog& log) {
       Ref<Object> other(rt.CreateObject("o"));
       AddActor(other.Get(), log, "o");
       f.actor(f.g)->on_destroy = [&rt, other] { rt.DestroyImmediate(other.Get()); };
     },
     {},
     "g.disable g.destroy o.disable o.destroy a.disable a.destroy b.disable b.destroy c.disable c.destroy p.disable "
     "p.destroy"},
};

TEST(DestroyOrder, EveryHookRunsOnceInItsPlace) {
  for (const auto& c : kCases) {
    testing::CallLog log;  // outlives the runtime, whose shutdown still logs
    testing::EngineHarness t;
    Runtime& rt = t.rt();
    Family f = MakeFamily(rt, log);
    if (c.setup) c.setup(rt, f, log);
    t.Frames(1);
    log.Clear();
    Ref<Object> parent(f.p);
    if (c.marks.empty()) {
      rt.DestroyImmediate(f.p);
    } else {
      for (const std::string& name : c.marks) rt.Destroy(rt.Find(name == "p" ? "p" : "p/" + name));
      t.Frames(1);
    }
    EXPECT_EQ(log.Joined(), c.expected) << c.name;
    EXPECT_FALSE(parent) << c.name;
    EXPECT_TRUE(rt.Roots().empty()) << c.name;
    // Nothing is left: each object and component was freed once its teardown ended.
    EXPECT_EQ(rt.Store().LiveCount(), 0u) << c.name;
  }
}

// Held only by a handler of `list`: when the handler goes (the list cleared, the entry
// removed, the list freed) it tries to take its own registration away from that same list,
// and notes what the list said.
struct Unsubscriber {
  Multicast<int>* list;
  Multicast<int>::Id id;
  std::string* seen;
  ~Unsubscriber() {
    const bool removed = list->Remove(id);
    *seen += (removed ? "removed:" : "gone:") + std::to_string(list->Count()) + " ";
  }
};

TEST(DestroyOrder, AHandlerThatRemovesItselfWhileItGoesFindsItselfGone) {
  const struct {
    const char* how;
    const char* seen;  // what each disposed handler found
    int calls;         // by a raise after it
  } kHows[] = {
      {"cleared", "gone:0 gone:0 gone:0 ", 0},
      {"one removed", "gone:2 ", 2},
      {"freed", "gone:0 gone:0 gone:0 ", -1},
  };
  for (const auto& h : kHows) {
    SCOPED_TRACE(h.how);
    std::string seen;
    int calls = 0;
    auto list = std::make_unique<Multicast<int>>();
    Multicast<int>::Id ids[3] = {};
    for (auto& id : ids) {
      std::shared_ptr<Unsubscriber> guard(new Unsubscriber{list.get(), 0, &seen});
      id = list->Add([guard, &calls](int) { ++calls; });
      guard->id = id;
    }
    const std::string how = h.how;
    if (how == "cleared") list->Clear();
    if (how == "one removed") {
      EXPECT_TRUE(list->Remove(ids[1]));
    }
    if (how == "freed") list.reset();
    EXPECT_EQ(seen, h.seen);
    if (!list) continue;
    list->Invoke(1);
    EXPECT_EQ(calls, h.calls);
    seen.clear();
    list.reset();  // the rest go with the list
    EXPECT_EQ(seen, how == "cleared" ? "" : "gone:0 gone:0 ");
  }
}

}  // namespace
}  // namespace eng
