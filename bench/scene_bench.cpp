// Loading a scene of 2,000 objects from its content file (read, checked and built, with
// creation and enable hooks), the target being under 20 ms; and the same with the file
// already read.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/res/resources.h"
#include "engine/res/template_asset.h"
#include "engine/scene/scenes.h"

namespace {

class Spinner : public eng::Component {
  ENG_COMPONENT(Spinner, eng::Component)
 public:
  float speed = 0;
  eng::Vec3 axis{0, 1, 0};
  std::string label;
  eng::Ref<eng::Object> target;
  int created = 0;
  static void Describe(eng::TypeBuilder<Spinner>& b) {
    b.Field("speed", &Spinner::speed).Field("axis", &Spinner::axis).Field("label", &Spinner::label);
    b.Field("target", &Spinner::target);
  }

 protected:
  void OnCreate() override { ++created; }
};

class Tagger : public eng::Component {
  ENG_COMPONENT(Tagger, eng::Component)
 public:
  int group = 0;
  bool on = false;
  static void Describe(eng::TypeBuilder<Tagger>& b) { b.Field("group", &Tagger::group).Field("on", &Tagger::on); }
};

// 200 roots of 10 objects each (a root and 9 children), two components per object, the
// children pointing at their root; written without indentation, as tools write large
// scenes (indented, the file doubles and reading it takes about a third longer).
std::filesystem::path WriteContent() {
  auto root = std::filesystem::temp_directory_path() / "tiara_scene_bench";
  std::filesystem::create_directories(root / "scenes");
  nlohmann::json objects = nlohmann::json::array();
  for (int r = 0; r < 200; ++r) {
    std::string name = "Group" + std::to_string(r);
    nlohmann::json children = nlohmann::json::array();
    for (int c = 0; c < 9; ++c)
      children.push_back({{"name", "Item" + std::to_string(c)},
                          {"position", {c, 0.5, -c}},
                          {"rotation", {0, c * 10, 0}},
                          {"components",
                           {{{"type", "Spinner"}, {"speed", c * 1.5}, {"label", "item"}, {"target", name}},
                            {{"type", "Tagger"}, {"group", r}, {"on", c % 2 == 0}}}}});
    objects.push_back({{"name", name},
                       {"layer", 5},
                       {"components", {{{"type", "Spinner"}, {"axis", {1, 0, 0}}}, {{"type", "Tagger"}}}},
                       {"children", children}});
  }
  std::ofstream(root / "scenes" / "Big.scene.json") << nlohmann::json{{"objects", objects}}.dump();
  std::ofstream(root / "scenes" / "Empty.scene.json") << R"({"objects": []})";
  return root;
}

void LoadBigScene(benchmark::State& state, bool reread) {
  static const std::filesystem::path root = WriteContent();
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  rt.Types().Add<Spinner>();
  rt.Types().Add<Tagger>();
  eng::Resources& res = eng::Resources::Of(rt);
  res.SetRoot(root);
  eng::Scenes& scenes = eng::Scenes::Of(rt);
  for (auto _ : state) {
    state.PauseTiming();
    scenes.LoadScene("Empty");
    rt.Step();
    if (reread) res.UnloadUnused();
    state.ResumeTiming();
    scenes.LoadScene("Big");
    rt.Step();
  }
  if (rt.Find("Group199/Item8") == nullptr || rt.GetLog().Count(eng::LogLevel::Error) > 0)
    state.SkipWithError("the scene did not load");
  state.counters["objects"] = 2000;
}

void BM_LoadSceneFromContent(benchmark::State& state) { LoadBigScene(state, true); }
void BM_LoadSceneAlreadyRead(benchmark::State& state) { LoadBigScene(state, false); }

BENCHMARK(BM_LoadSceneFromContent)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSceneAlreadyRead)->Unit(benchmark::kMillisecond);

}  // namespace
