// Which components the fixed-step, per-frame and after-frame hooks reach while hooks of the
// same pass enable, disable, activate, deactivate, destroy and create components: the frame
// keeps its own record of who runs, and it must follow every such change.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Logs "label~" at each fixed step, "label" at each per-frame hook, "label+" after the frame;
// the label is its object's name unless set.
struct HookLogger : Component {
  ENG_COMPONENT(HookLogger, Component)
 public:
  testing::CallLog* log = nullptr;
  std::string label;
  void OnFixedStep() override { log->Add(Label() + "~"); }
  void OnFrame() override { log->Add(Label()); }
  void OnAfterFrame() override { log->Add(Label() + "+"); }
  std::string Label() const { return label.empty() ? GetName() : label; }
};

// Logs "x" in its per-frame hook, then acts on the others (frames counted from 0).
struct Director : Component {
  ENG_COMPONENT(Director, Component)
 public:
  testing::CallLog* log = nullptr;
  std::function<void(int)> act;
  int frame = 0;
  void OnFrame() override {
    log->Add("x");
    if (act) act(frame++);
  }
};

// The objects a, b, x (the director), c and d, in that order of creation; d is c's child.
struct Stage {
  testing::CallLog* log = nullptr;
  std::map<std::string, Object*> objects;
  Object* operator[](const std::string& name) { return objects.at(name); }
  HookLogger* Logger(const std::string& name) { return objects.at(name)->GetComponent<HookLogger>(); }
  void AddLogger(const std::string& on, std::string label) {
    auto* logger = objects.at(on)->AddComponent<HookLogger>();
    logger->log = log;
    logger->label = std::move(label);
  }
};

struct HookCase {
  const char* name;
  std::function<void(Stage&)> before;  // between a first plain frame and the frames below
  std::function<void(Stage&, Runtime&, testing::CallLog&, int)> act;  // inside x's hook
  std::vector<const char*> frames;  // each frame's log
};

const HookCase kCases[] = {
    {"disabling a later one skips it at once; enabling it brings it back within the pass",
     nullptr,
     [](Stage& s, Runtime&, testing::CallLog&, int f) { s.Logger("c")->SetEnabled(f == 1); },
     {"a~ b~ c~ d~ a b x d a+ b+ d+", "a~ b~ d~ a b x c d a+ b+ c+ d+"}},
    {"an earlier one enabled in the pass waits for the next; one disabled goes from its next hook",
     [](Stage& s) { s.Logger("b")->SetEnabled(false); },
     [](Stage& s, Runtime&, testing::CallLog&, int f) {
       if (f > 0) return;
       s.Logger("b")->SetEnabled(true);
       s.Logger("a")->SetEnabled(false);
     },
     {"a~ c~ d~ a x c d b+ c+ d+", "b~ c~ d~ b x c d b+ c+ d+"}},
    {"deactivating an object takes its subtree out; activating it brings them back",
     nullptr,
     [](Stage& s, Runtime&, testing::CallLog&, int f) {
       if (f < 2) s["c"]->SetActive(f == 1);
     },
     {"a~ b~ c~ d~ a b x a+ b+", "a~ b~ a b x c d a+ b+ c+ d+", "a~ b~ c~ d~ a b x c d a+ b+ c+ d+"}},
    {"a child re-parented under an inactive object stops; back at the root it goes on",
     [](Stage& s) { s["b"]->SetActive(false); },
     [](Stage& s, Runtime&, testing::CallLog&, int f) {
       if (f < 2) s["d"]->SetParent(f == 0 ? s["b"] : nullptr);
     },
     {"a~ c~ d~ a x c a+ c+", "a~ c~ a x c d a+ c+ d+"}},
    {"an object destroyed at once is gone; one marked runs to the end of the frame",
     nullptr,
     [](Stage& s, Runtime& rt, testing::CallLog&, int f) {
       if (f > 0) return;
       rt.DestroyImmediate(s["c"]);
       rt.Destroy(s["b"]);
     },
     {"a~ b~ c~ d~ a b x a+ b+", "a~ a x a+"}},
    {"a component made in the pass starts at the next start point and runs in creation order",
     nullptr,
     [](Stage& s, Runtime& rt, testing::CallLog& log, int f) {
       if (f > 0) return;
       Object* n = rt.CreateObject("n", s["a"]);
       n->AddComponent<HookLogger>()->log = &log;
     },
     {"a~ b~ c~ d~ a b x c d a+ b+ c+ d+", "a~ b~ c~ d~ n~ a b x c d n a+ b+ c+ d+ n+"}},
    {"who runs survives the list of components being squeezed after a mass destruction",
     [](Stage& s) {
       s.Logger("b")->SetEnabled(false);
       s.AddLogger("b", "b2");
       s.AddLogger("a", "a2");
       s.AddLogger("a", "a3");
     },
     [](Stage& s, Runtime& rt, testing::CallLog&, int f) {
       if (f == 0) {
         rt.Destroy(s["a"]);
         rt.Destroy(s["c"]);
       }
       if (f == 1) s.Logger("b")->SetEnabled(true);
     },
     {"a~ c~ d~ b2~ a2~ a3~ a x c d b2 a2 a3 a+ c+ d+ b2+ a2+ a3+", "b2~ x b2 b+ b2+", "b~ b2~ b x b2 b+ b2+"}},
};

TEST(FrameHookChanges, EveryCaseReachesExactlyTheComponentsThatRun) {
  for (const HookCase& c : kCases) {
    testing::CallLog log;
    testing::EngineHarness t;
    Runtime& rt = t.rt();
    Stage stage;
    stage.log = &log;
    for (const char* name : {"a", "b", "x", "c", "d"}) {
      Object* o = rt.CreateObject(name, name[0] == 'd' ? stage["c"] : nullptr);
      stage.objects[name] = o;
      if (name[0] == 'x') {
        auto* d = o->AddComponent<Director>();
        d->log = &log;
      } else {
        o->AddComponent<HookLogger>()->log = &log;
      }
    }
    t.Frames(1, 0.02f);  // one fixed step per frame
    if (c.before) c.before(stage);
    auto* director = stage["x"]->GetComponent<Director>();
    director->act = [&](int f) { c.act(stage, rt, log, f); };
    for (std::size_t f = 0; f < c.frames.size(); ++f) {
      log.Clear();
      t.Frames(1, 0.02f);
      EXPECT_EQ(log.Joined(), c.frames[f]) << c.name << ", frame " << f;
    }
  }
}

}  // namespace
}  // namespace eng
