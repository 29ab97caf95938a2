// The photo scene's item events: effects shown, replaced and switched off, the hand props;
// backdrops shown at once and alone; carpets fading in, and out and in again when chosen
// again; and the tray handing each chosen item to its category's event.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/date/photo/piece_colour.h"
#include "widgets/trays/custom_double_scroll.h"
#include "tests/scenes/date/photo/photo_fixture.h"

namespace {

using photo_testing::PhotoTest;

TEST_F(PhotoTest, EffectsAndHandProps) {
  auto* effects = EventOn<EffectEvent>("EffectEvent");
  ASSERT_NE(effects, nullptr);
  eng::Object* root = rt().Find("Art/effectRoot");
  eng::Object* propL = rt().Find("Art/Princess/princess/handL")->FindChild("photo005");
  eng::Object* propR = rt().Find("Art/Princess/princess/handR")->FindChild("photo005");
  struct Step {
    int item;
    std::string shown;  // the effect under "Art/effectRoot" afterwards; empty: none
    bool props;
  };
  const std::vector<Step> steps = {
      {2, "bubbles", false}, {2, "", false},        {2, "bubbles", false},  // shown, off, shown again
      {0, "hearts", false},  {1, "stars", false},                          // one replaces the other
      {4, "", true},         {4, "", false},                               // the props on (the effect goes), off
      {4, "", true},         {3, "petals", false},                         // an effect after the props
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    effects->ExeOrder(steps[i].item);
    Frames(1);
    std::vector<std::string> shown;
    for (eng::Object* child : root->Children()) shown.push_back(child->GetName());
    const std::vector<std::string> expected = steps[i].shown.empty() ? std::vector<std::string>{}
                                                                      : std::vector<std::string>{steps[i].shown};
    EXPECT_EQ(shown, expected) << "step " << i;
    EXPECT_EQ(propL->ActiveSelf(), steps[i].props) << "step " << i;
    EXPECT_EQ(propR->ActiveSelf(), steps[i].props) << "step " << i;
  }
}

float Alpha(eng::Object* piece) { return piece_colour::Get(piece).a; }

TEST_F(PhotoTest, BackdropsShowAloneAndCarpetsFade) {
  auto* backs = EventOn<BuildingEvent>("BackEvent");
  auto* carpets = EventOn<BuildingEvent>("CarpetEvent");
  ASSERT_TRUE(backs && carpets);
  auto back = [&](int i) { return backs->buildingList[static_cast<std::size_t>(i)].Get(); };
  auto carpet = [&](int i) { return carpets->buildingList[static_cast<std::size_t>(i)].Get(); };

  backs->ExeOrder(0);
  backs->ExeOrder(2);
  EXPECT_FALSE(back(0)->ActiveSelf());
  EXPECT_TRUE(back(2)->ActiveSelf());
  EXPECT_FLOAT_EQ(Alpha(back(2)), 1.0f) << "a backdrop shows at once";
  backs->ExeOrder(2);
  EXPECT_TRUE(back(2)->ActiveSelf()) << "without isNoOne the same backdrop stays";

  carpets->ExeOrder(1);
  Frames(1);
  EXPECT_TRUE(carpet(1)->ActiveSelf());
  EXPECT_LT(Alpha(carpet(1)), 0.1f);
  Wait(0.25f);
  EXPECT_GT(Alpha(carpet(1)), 0.3f) << "a new carpet fades in over 0.5 s";
  EXPECT_LT(Alpha(carpet(1)), 0.95f);
  Wait(0.3f);
  EXPECT_FLOAT_EQ(Alpha(carpet(1)), 1.0f);
  carpets->ExeOrder(1);  // again: fades out in 0.25 s and goes
  Wait(0.15f);
  EXPECT_TRUE(carpet(1)->ActiveSelf());
  EXPECT_LT(Alpha(carpet(1)), 0.6f);
  Wait(0.15f);
  EXPECT_FALSE(carpet(1)->ActiveSelf());
  carpets->ExeOrder(1);  // once more: back in 0.25 s
  EXPECT_TRUE(carpet(1)->ActiveSelf());
  Wait(0.3f);
  EXPECT_FLOAT_EQ(Alpha(carpet(1)), 1.0f);
  carpets->ExeOrder(3);  // onlyOne: the other carpet goes at once
  EXPECT_FALSE(carpet(1)->ActiveSelf());
  EXPECT_TRUE(carpet(3)->ActiveSelf());
}

TEST_F(PhotoTest, TheTrayHandsEachItemToItsCategorysEvent) {
  auto* effects = EventOn<EffectEvent>("EffectEvent");
  auto* tray = rt().Find("UI Root/Container2")->GetComponent<CustomDoubleScroll>();
  auto* category = tray->GetItemByIndex(5);
  scene->TypeSelect(category);
  EXPECT_EQ(scene->currentIndex, 5);
  ScrollItemBase item;
  for (int i : {0, 2, 2}) {
    item.index = i;
    scene->ItemSelect(&item);
  }
  EXPECT_EQ(effects->lastIndex, 2);
  Frames(1);
  EXPECT_EQ(rt().Find("Art/effectRoot")->ChildCount(), 0) << "0 shown, 2 replaces it, 2 again switches it off";
  scene->currentIndex = 9;  // beyond the list: nothing
  scene->ItemSelect(&item);
  EXPECT_EQ(effects->lastIndex, 2);
}

}  // namespace
