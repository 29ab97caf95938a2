// The eating date on faulty content: the juice's template is missing and the princess's dish
// clip has lost its closing event. Each fault is logged by name, and the date goes on: meals end,
// nothing is left out on the table, topics still run and the way home still works.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/testing/temp_folder.h"
#include "scenes/date/eat/drink_food.h"
#include "scenes/date/eat/normal_food.h"
#include "tests/scenes/date/eat/eat_fixture.h"
#include "tests/source_tree.h"

namespace {

class BrokenEatContent {
 public:
  BrokenEatContent() {
    namespace fs = std::filesystem;
    const fs::path root = folder_.Path();
    fs::copy(tiara::source_tree::kContentDir, root, fs::copy_options::recursive);
    // The juice on the table comes from a template of another name; the code's is gone.
    const fs::path prefabs = root / "Entities/Items/Prefab";
    fs::rename(prefabs / "drink.template.json", prefabs / "table_drink.template.json");
    Edit(root / "scenes/EatScene.scene.json", [](nlohmann::json& scene) {
      for (auto& top : scene["objects"])
        if (top.value("name", "") == "Art")
          for (auto& part : top["children"])
            if (part["name"] == "food")
              for (auto& place : part["children"])
                if (place["name"] == "JuicePlace") place["children"][0]["template"] = "Entities/Items/Prefab/table_drink";
    });
    // The dish clip shows fork, plate and dish, and never puts them away.
    Edit(root / "Anim/Eat/Princess/EatFood.anim.json", [](nlohmann::json& clip) {
      auto& events = clip["events"];
      events.erase(std::remove_if(events.begin(), events.end(), [](const nlohmann::json& e) { return e["int"] == 0; }),
                   events.end());
    });
  }
  const std::filesystem::path& Path() const { return folder_.Path(); }

 private:
  template <class Change>
  static void Edit(const std::filesystem::path& file, Change change) {
    nlohmann::json data = nlohmann::json::parse(std::ifstream(file));
    change(data);
    std::ofstream(file) << data.dump();
  }
  eng::testing::TempFolder folder_;
};

class BrokenEatTest : public ::testing::Test, public BrokenEatContent, public eat_test::EatHarness {
 protected:
  BrokenEatTest() : EatHarness(Path()) {}
};

TEST_F(BrokenEatTest, AMissingDrinkTemplateAndAClipWithoutItsClosingEventAreLoggedByNameAndTheDateGoesOn) {
  EnterToTable();
  eng::Object* dish = Food("dish");
  ASSERT_NE(dish, nullptr);
  dish->GetComponent<NormalFood>()->Eat(Her());
  ASSERT_TRUE(RunUntil([&] { return Her()->fork->ActiveSelf(); }, 1.0f));
  ASSERT_TRUE(RunUntil([&] { return !Her()->IsEating(); }, 6.0f));
  EXPECT_TRUE(Logged("EatScene: Princess: the clip \"EatFood\" ended without its closing event; dish is put away"));
  EXPECT_FALSE(Her()->fork->ActiveSelf());
  EXPECT_FALSE(Her()->plate->ActiveSelf());
  EXPECT_EQ(Her()->ObjInHand.Get(), nullptr);
  EXPECT_TRUE(scene->box->check);

  eng::Object* juice = Food("JuicePlace/drink");
  ASSERT_NE(juice, nullptr);
  juice->GetComponent<DrinkFood>()->Eat(Him());
  ASSERT_TRUE(RunUntil([&] { return !Him()->IsEating(); }, 6.0f));
  EXPECT_TRUE(Logged("EatScene: no template \"Entities/Items/Prefab/drink\" to replace drink"));
  Wait(0.5f);
  EXPECT_TRUE(Her()->canEat);
  EXPECT_TRUE(Him()->canEat);

  scene->box->clickCall(1);
  ASSERT_TRUE(scene->InConversation());
  ASSERT_TRUE(RunUntil([&] { return !scene->InConversation(); }, 15.0f));
  EXPECT_TRUE(scene->box->check);
  Goto("Main");
  EXPECT_TRUE(ReachScene("Main"));
}

}  // namespace
