// A template's checked tree is kept between loads of its unchanged file, and a later load
// replays it: what the kept tree was checked against (the templates it copies, the layers and
// resources it names) is checked again, and the load makes the same things in the same order
// as a first read.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/res/content_cache.h"
#include "engine/res/instantiate.h"
#include "engine/res/template_asset.h"
#include "tests/engine/res/content_types.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

class KeptTreeTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    dir_ = fs::path(::testing::TempDir()) / "kept_tree";
    Prepare();
    res().SetRoot(dir_);
  }
  void TearDown() override {
    fs::remove_all(dir_);
    ContentTest::TearDown();
  }
  // The files and layer names every case starts from.
  void Prepare() {
    rt().Layers().SetName(LayerTable::kWater, "Water");
    rt().Layers().SetName(9, "");
    fs::remove_all(dir_);
    const fs::path fixtures = fs::path(tiara::source_tree::kFixturesDir) / "content";
    fs::create_directories(dir_ / "UI/Atlas");
    for (const char* f : {"UI/Atlas/Main.atlas.json", "UI/Atlas/Main.png"}) fs::copy_file(fixtures / f, dir_ / f);
    // Top copies A, which copies B: the copy takes its name from B's root, and Top's override
    // reaches into B's child.
    Write("B", R"({"name": "Bee", "children": [{"name": "Sting", "components": [{"type": "Mover"}]}]})");
    Write("A", R"({"template": "B", "layer": "Water", "components": [{"type": "Mover", "atlas": "UI/Atlas/Main"}]})");
    Write("Top", R"({"name": "Top", "children": [{"template": "A",
                     "overrides": [{"path": "Sting", "type": "Mover", "speed": 3}]}]})");
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / (name + ".template.json")) << text;
  }

  struct Made {
    std::string name;   // the copy of A
    int layer = -1;
    float speed = 0;    // of the override's Mover
    std::vector<int> order;  // instance ids of the copy's objects and components, from the first one made
  };
  // Loads Top, copies it and takes the copy apart again, releasing every asset.
  std::optional<Made> LoadAndCopy() {
    const int before = rt().CreateObject("marker")->InstanceId();
    auto* top = res().Load<TemplateAsset>("Top");
    std::optional<Made> made;
    if (top) {
      Object* copy = Instantiate(rt(), *top);
      Object* a = copy->Child(0);
      Object* sting = a->FindChild("Sting");
      Mover* mover = sting ? sting->GetComponent<Mover>() : nullptr;
      made = Made{a->GetName(), a->Layer(), mover ? mover->speed : -1.0f, {}};
      copy->VisitSubtree([&](Object* o) {
        made->order.push_back(o->InstanceId() - before);
        for (Component* c : o->Components()) made->order.push_back(c->InstanceId() - before);
      });
      rt().DestroyImmediate(copy);
    }
    rt().DestroyImmediate(rt().Find("marker"));
    res().UnloadUnused();
    return made;
  }

  fs::path dir_;
};

TEST_F(KeptTreeTest, AnUnchangedTreeIsReplayedAndMakesTheSameThingsInTheSameOrder) {
  const std::optional<Made> first = LoadAndCopy();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->name, "Bee");
  EXPECT_EQ(first->layer, LayerTable::kWater);
  EXPECT_EQ(first->speed, 3.0f);
  const ContentCache& cache = rt().Service<ContentCache>();
  const std::size_t makes = cache.GetStats().makes;
  const std::optional<Made> again = LoadAndCopy();
  ASSERT_TRUE(again);
  EXPECT_EQ(cache.GetStats().makes, makes) << "nothing read or made again";
  EXPECT_EQ(again->name, first->name);
  EXPECT_EQ(again->order, first->order) << "the same assets, objects and components, made in the same order";
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

// What a change between two loads must show in the second, though Top's own file is unchanged.
TEST_F(KeptTreeTest, AChangeToWhatTheTreeWasCheckedAgainstShowsInTheNextLoad) {
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* name;  // of the copy; nullptr: the load fails
    int layer;
    const char* error;  // logged by the load
  };
  const Case cases[] = {
      {"the innermost template renames its root",
       [this] {
         Write("B", R"({"name": "Wasp", "children": [{"name": "Sting", "components": [{"type": "Mover"}]}]})");
       },
       "Wasp", LayerTable::kWater, nullptr},
      {"the innermost template loses the child an override reaches",
       [this] { Write("B", R"({"name": "Bee", "children": [{"name": "Tail"}]})"); }, nullptr, 0,
       "Top.template.json#/children/0/overrides/0/path: the copy of A has no object at \"Sting\""},
      {"the layer's name moves to another layer",
       [this] {
         rt().Layers().SetName(LayerTable::kWater, "Sea");
         rt().Layers().SetName(9, "Water");
       },
       "Bee", 9, nullptr},
      {"the layer's name goes", [this] { rt().Layers().SetName(LayerTable::kWater, "Sea"); },
       nullptr, 0, "A.template.json#/layer: no layer is named \"Water\""},
      {"the resource a field names goes", [this] { fs::remove(dir_ / "UI/Atlas/Main.atlas.json"); },
       nullptr, 0, "A.template.json#/components/0/atlas"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Prepare();
    ASSERT_TRUE(LoadAndCopy());
    c.change();
    const std::optional<Made> again = LoadAndCopy();
    if (!c.name) {
      EXPECT_FALSE(again);
    } else {
      ASSERT_TRUE(again);
      EXPECT_EQ(again->name, c.name);
      EXPECT_EQ(again->layer, c.layer);
      EXPECT_EQ(again->speed, 3.0f);
    }
    if (c.error) {
      EXPECT_TRUE(log().Contains(LogLevel::Error, c.error)) << c.error;
    }
    // Once the change is read, the tree is kept again as it now is.
    if (c.name) {
      const std::optional<Made> third = LoadAndCopy();
      ASSERT_TRUE(third);
      EXPECT_EQ(third->name, c.name);
      EXPECT_EQ(third->layer, c.layer);
    }
  }
}

}  // namespace
}  // namespace eng
