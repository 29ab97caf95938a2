#pragma once
// Small component types for the content tests, and a fixture whose resources read the
// test content folder.

#include <string>
#include <vector>

#include "engine/res/asset_field.h"
#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"
#include "engine/testing/engine_test.h"
#include "tests/source_tree.h"

namespace eng {

// Settings fields of each kind, references, a resource field and working state.
class Mover : public Component {
  ENG_COMPONENT(Mover, Component)
 public:
  float speed = 1;
  int count = 0;
  std::string label;
  bool flag = false;
  Vec3 offset{0};
  std::vector<int> steps;
  Ref<Object> target;
  Ref<Mover> buddy;
  AssetRef<AtlasAsset> atlas;
  int hits = 0;  // settable from content, not carried into copies
  bool started = false;

  static void Describe(TypeBuilder<Mover>& b) {
    b.Field("speed", &Mover::speed).Field("count", &Mover::count).Field("label", &Mover::label);
    b.Field("flag", &Mover::flag).Field("offset", &Mover::offset).Field("steps", &Mover::steps);
    b.Field("target", &Mover::target).Field("buddy", &Mover::buddy).Field("atlas", &Mover::atlas);
    b.Field("hits", &Mover::hits, false);
  }

 protected:
  void OnStart() override { started = true; }
};

// Writes its hooks into the shared log as "<tag>.<hook>"; at creation also what its
// target is ("<tag>.create>Label") and whether its object's other components hold
// their fields yet.
class Witness : public Component {
  ENG_COMPONENT(Witness, Component)
 public:
  static inline testing::CallLog* log = nullptr;
  std::string tag = "w";
  Ref<Object> target;

  static void Describe(TypeBuilder<Witness>& b) { b.Field("tag", &Witness::tag).Field("target", &Witness::target); }

 protected:
  void Add(const std::string& what) {
    if (log) log->Add(tag + "." + what);
  }
  void OnCreate() override { Add(target ? "create>" + target->GetName() : "create"); }
  void OnEnable() override { Add("enable"); }
  void OnStart() override { Add("start"); }
  void OnDisable() override { Add("disable"); }
  void OnDestroy() override { Add("destroy"); }
};

inline void RegisterContentTestTypes(TypeRegistry& types) {
  types.Add<Mover>();
  types.Add<Witness>();
}

// A runtime whose resources read tests/fixtures/<folder>, with the test types.
class ContentTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    Witness::log = &calls;
    RegisterContentTestTypes(rt().Types());
    res().SetRoot(std::string(tiara::source_tree::kFixturesDir) + "/content");
  }
  void TearDown() override { Witness::log = nullptr; }
  Resources& res() { return Resources::Of(rt()); }
};

}  // namespace eng
