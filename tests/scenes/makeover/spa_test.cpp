// The spa on the real game: the step machine (the first tray at once, the later ones after the
// slide-out, a heart per change, each step's delay, nothing touchable during a change), the
// tile goals of the paint steps, the dryer's 5 s across releases and its last moment, the
// shower's rinse share, the face mask's peel, the perfume's count, the shampoo's sum, a bubble
// popped once, the skin saved and the tenth heart sent by quick swatch releases.
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_collider.h"
#include "framework/storage/game_progress_data.h"
#include "scenes/makeover/spa/p005_bubble.h"
#include "scenes/makeover/spa/p005_perfume.h"
#include "scenes/makeover/spa/p005_role.h"
#include "scenes/makeover/spa/p005_scene.h"
#include "tests/app/game_fixture.h"
#include "toolkit/paint/zd_canvas.h"
#include "widgets/drag_object.h"
#include "widgets/hearts/fly_heart.h"
#include "widgets/trays/tray_container.h"

namespace {

using game_testing::GameTest;
using State = P005Scene::E_P005State;
using Goback = bool (P005Scene::*)(DragObject*);

constexpr Goback kGobacks[] = {&P005Scene::OnHairBubbleGoback, &P005Scene::OnHairWaterGoback,
                               &P005Scene::OnHairDryGoback,    &P005Scene::OnBubbleBrushGoback,
                               &P005Scene::OnRazorGoback,      &P005Scene::OnCleanserGoback,
                               &P005Scene::OnCleanserCleanGoback, &P005Scene::OnMaskGoback,
                               &P005Scene::OnPerfumeGoback,    &P005Scene::OnSkinGoback};

class SpaTest : public GameTest {
 protected:
  void SetUp() override {
    StartToMain();
    Goto("P005");
    ASSERT_TRUE(ReachScene("P005"));
    scene = dynamic_cast<P005Scene*>(PBase::Instance());
    ASSERT_NE(scene, nullptr);
  }
  DragObject* Tool(int step, int i = 0) {
    TrayContainer* tray = scene->Tray(step);
    return tray ? tray->ControlItems()[static_cast<std::size_t>(i)]->GetComponent<DragObject>() : nullptr;
  }
  bool Touchable(int step) {
    return Tool(step)->GetObject().GetComponent<eng::UiCollider>()->Enabled();
  }
  int Hearts() { return static_cast<int>(rt().FindComponents<FlyHeart>().size()); }
  // Finishes the current step as its goal would and lets its go-back take the scene on.
  void FinishByGoback() {
    const int s = static_cast<int>(scene->CurState());
    scene->Tray(s)->mIsFinish = true;
    (scene->*kGobacks[s])(Tool(s));
  }
  void AdvanceTo(State target) {
    Wait(1.0f);
    while (scene->CurState() != target) {
      const State from = scene->CurState();
      FinishByGoback();
      ASSERT_TRUE(RunUntil([&] { return scene->CurState() != from; }, 5.0f));
      Wait(0.6f);  // the new tray is in
    }
  }
  float Hair(const char* value) { return scene->HairMaterial()->GetFloat(value); }
  bool Finished() { return scene->Tray(static_cast<int>(scene->CurState()))->mIsFinish; }

  P005Scene* scene = nullptr;
};

// --- the step machine ---

TEST_F(SpaTest, TheFirstTrayComesAtOnceAndEachLaterChangeWaitsForTheSlideOutWithAHeart) {
  EXPECT_EQ(scene->CurState(), State::HairBubbles);
  EXPECT_EQ(Hearts(), 0);
  Wait(0.7f);
  EXPECT_TRUE(Touchable(0));
  scene->Tray(0)->mIsFinish = true;
  scene->OnHairBubbleGoback(Tool(0));
  EXPECT_FALSE(Touchable(0));  // the finishing tool is put away at once
  Wait(0.45f);
  EXPECT_EQ(Hearts(), 0);
  Wait(0.1f);  // 0.5 s after the go-back: the heart flies and the tray slides out
  EXPECT_EQ(Hearts(), 1);
  EXPECT_EQ(scene->CurState(), State::HairBubbles);
  EXPECT_FALSE(Touchable(1));
  Wait(0.5f);  // out: the next tray comes, the step is the next one
  EXPECT_EQ(scene->CurState(), State::HairWater);
  EXPECT_FALSE(Touchable(1));  // not before it is in
  Wait(0.55f);
  EXPECT_TRUE(Touchable(1));
}

TEST_F(SpaTest, EachStepWaitsItsOwnDelayAfterItsToolIsHomeAndSendsOneHeart) {
  const float delays[] = {0.5f, 0.5f, 0.5f, 0.5f, 0.9f, 0.5f, 0.5f, 3.2f, 0.5f};
  Wait(1.0f);
  for (int s = 0; s < 9; ++s) {
    ASSERT_EQ(static_cast<int>(scene->CurState()), s);
    FinishByGoback();
    Wait(delays[s] - 0.05f);
    const int heartsBefore = Hearts();
    Wait(0.1f);
    EXPECT_EQ(Hearts(), heartsBefore + 1) << "step " << s;
    ASSERT_TRUE(RunUntil([&] { return static_cast<int>(scene->CurState()) == s + 1; }, 1.0f)) << s;
    Wait(0.6f);
  }
  EXPECT_EQ(scene->CurState(), State::Skin);
  scene->ChangeNextState();  // the last step is never left: its tray only slides out
  Wait(0.6f);
  EXPECT_EQ(scene->CurState(), State::Skin);
}

// --- goals ---

TEST_F(SpaTest, PaintGoalsNeedTheirShareOfTheTwentyFiveTiles) {
  ZdCanvas* canvas = scene->BeardCanvas();
  ASSERT_NE(canvas, nullptr);
  eng::Camera* main = eng::Camera::Main(rt());
  eng::Transform& t = canvas->GetObject().GetTransform();
  struct Case {
    State step;
    int tiles;
  };
  const Case cases[] = {{State::BeardBubbles, 15}, {State::BeardClean, 15}, {State::CleanserPaint, 17},
                        {State::CleanserClean, 13}, {State::FacialmaskPaint, 10}};
  for (const Case& c : cases) {
    canvas->Clear();
    const float goal = P005Scene::PaintGoal(c.step);
    for (int k = 0; k < c.tiles; ++k) {
      EXPECT_FALSE(canvas->IsFinishDraw(goal)) << static_cast<int>(c.step) << " at " << k;
      const float u = (static_cast<float>(k % 5) + 0.5f) / 5.0f, v = (static_cast<float>(k / 5) + 0.5f) / 5.0f;
      const eng::Vec3 at = t.TransformPoint(eng::Vec3(u - 0.5f, v - 0.5f, 0.0f));
      const eng::Vec3 from = main->GetTransform().Position();
      ASSERT_TRUE(canvas->DrawPoint(eng::Ray(from, at - from), eng::Color(1, 0, 0, 1), eng::Vec2(0.2f, 0.2f)));
      ASSERT_EQ(canvas->CurFillCount(), k + 1);
    }
    EXPECT_TRUE(canvas->IsFinishDraw(goal)) << static_cast<int>(c.step);
  }
}

TEST_F(SpaTest, TheDryerNeedsFiveSecondsInAllAndALiftAtTheVeryEndStillFinishes) {
  AdvanceTo(State::HairDry);
  scene->OnHairDryTouchBegin(Tool(2));
  Wait(2.0f);
  scene->OnHairDryTouchEnd(Tool(2));
  const float kept = Hair("_Lerp_02");
  EXPECT_NEAR(kept, 0.4f, 0.02f);
  Wait(1.0f);
  EXPECT_FLOAT_EQ(Hair("_Lerp_02"), kept);  // lifting keeps the dryness
  scene->OnHairDryTouchBegin(Tool(2));
  Wait(2.9f);
  EXPECT_FALSE(Finished());
  Wait(0.2f);
  EXPECT_TRUE(Finished());
  EXPECT_FLOAT_EQ(Hair("_Lerp_02"), 1.0f);
}

TEST_F(SpaTest, ADryerTouchWithinAThousandthOfDryFinishesTheStep) {
  AdvanceTo(State::HairDry);
  scene->HairMaterial()->SetFloat("_Lerp_02", 0.9995f);
  scene->OnHairDryTouchBegin(Tool(2));
  EXPECT_TRUE(Finished());
}

TEST_F(SpaTest, TheShampooFinishesAtASizeSumOf45) {
  Wait(1.0f);
  for (int i = 0; i < 44; ++i) scene->SpawnBubble(eng::Vec3(0, -5, 0), 1.0f);
  scene->SpawnBubble(eng::Vec3(0, -5, 0), 0.9f);
  scene->OnHairBubbleMoving(Tool(0), {});
  EXPECT_FALSE(Finished());
  scene->SpawnBubble(eng::Vec3(0, -5, 0), 0.1f);
  scene->OnHairBubbleMoving(Tool(0), {});
  EXPECT_TRUE(Finished());
}

TEST_F(SpaTest, TheRinseShareStaysWithinZeroAndOneAndTheShowerFinishesOnAMoveAfterTheLastBubble) {
  Wait(1.0f);
  for (int i = 0; i < 4; ++i) scene->SpawnBubble(eng::Vec3(0, -5, 0), 0.6f);  // a sum of 2.4, four bubbles
  AdvanceTo(State::HairWater);
  for (int i = 0; i < 4; ++i) scene->SpawnBubble(eng::Vec3(0, -5, 0), 0.6f);  // more than when it began
  Wait(0.3f);
  scene->OnHairWaterMoving(Tool(1), {});
  EXPECT_FLOAT_EQ(Hair("_Lerp_01"), 0.0f);
  std::vector<P005Bubble*> bubbles = rt().FindComponents<P005Bubble>();
  ASSERT_EQ(bubbles.size(), 8u);
  for (int i = 0; i < 6; ++i) bubbles[static_cast<std::size_t>(i)]->Pop();
  Wait(0.3f);
  scene->OnHairWaterMoving(Tool(1), {});
  EXPECT_FLOAT_EQ(Hair("_Lerp_01"), 0.5f);  // two of the four there were
  bubbles = rt().FindComponents<P005Bubble>();
  for (P005Bubble* b : bubbles) b->Pop();
  Wait(0.3f);
  EXPECT_FALSE(Finished());  // the last bubble went without a move
  scene->OnHairWaterMoving(Tool(1), {});
  EXPECT_TRUE(Finished());
  EXPECT_FLOAT_EQ(Hair("_Lerp_01"), 1.0f);
}

// The hair's shader reads the two values the steps set, and the face mask's reads its colour,
// so that the wash and the peel are seen.
TEST_F(SpaTest, TheFaceMaskPeelsAwayOverThreeSecondsOnceItsToolIsHome) {
  ASSERT_TRUE(scene->HairMaterial()->HasProperty("_Lerp_01"));
  ASSERT_TRUE(scene->HairMaterial()->HasProperty("_Lerp_02"));
  AdvanceTo(State::FacialmaskPaint);
  eng::Material* mask = scene->FaceCanvas()->CanvasMaterial();
  ASSERT_TRUE(mask->HasProperty("_Color"));
  EXPECT_FLOAT_EQ(mask->GetColor("_Color").a, 1.0f);
  FinishByGoback();
  Wait(1.5f);
  EXPECT_NEAR(mask->GetColor("_Color").a, 0.875f, 0.02f);  // eased in: slow at first
  Wait(1.6f);
  EXPECT_FLOAT_EQ(mask->GetColor("_Color").a, 0.0f);
}

TEST_F(SpaTest, ABubbleHitByWaterAndACollisionInOneStepPopsOnce) {
  Wait(1.0f);
  scene->SpawnBubble(eng::Vec3(0, -5, 0), 0.8f);
  Wait(0.3f);
  P005Bubble* bubble = rt().FindComponent<P005Bubble>();
  ASSERT_NE(bubble, nullptr);
  int popped = 0;
  bubble->OnPopped.Add([&] { ++popped; });
  eng::Object* water = rt().Find("HairWaterCollider");
  eng::Object* stranger = rt().Find("PerfumeCollider");
  rt().SendMessage(&bubble->GetObject(), "OnCollisionEnter", eng::Value(eng::Ref<eng::Object>(stranger)));
  EXPECT_FALSE(bubble->Popping());  // other colliders do nothing
  rt().SendMessage(&bubble->GetObject(), "OnParticleCollision", eng::Value(eng::Ref<eng::Object>(water)));
  rt().SendMessage(&bubble->GetObject(), "OnCollisionEnter", eng::Value(eng::Ref<eng::Object>(water)));
  Wait(0.1f);
  EXPECT_GT(bubble->GetObject().GetTransform().LocalScale().x, 0.0f);  // one shrink, not restarted
  Wait(0.2f);
  EXPECT_EQ(popped, 1);
  EXPECT_EQ(scene->BubblesLeft(), 0);
}

// --- perfume ---

TEST_F(SpaTest, ThePerfumeCountStartsAgainFromFullWhenTheSprayLeavesTheTarget) {
  AdvanceTo(State::Perfume);
  P005Perfume* bottle = scene->PerfumeBottle(1);
  ASSERT_NE(bottle, nullptr);
  bottle->SetPerfumeEnable(true);
  Wait(3.0f);
  bottle->SetPerfumeEnable(true);  // a second enable keeps the count
  EXPECT_NEAR(bottle->Fill(), 0.4f, 0.02f);
  bottle->SetPerfumeEnable(false);
  EXPECT_FLOAT_EQ(bottle->Fill(), 1.0f);
  EXPECT_FALSE(bottle->TimeProgress()->ActiveSelf());
  bottle->SetPerfumeEnable(true);
  Wait(4.9f);
  EXPECT_FALSE(Finished());
  Wait(0.2f);
  EXPECT_TRUE(Finished());
  EXPECT_TRUE(bottle->IsRunning());  // completed, still counted as running until a release
}

// --- skin and the tenth heart ---

TEST_F(SpaTest, QuickSwatchReleasesSendAHeartEachButOneRewardAndOneNextButton) {
  AdvanceTo(State::Skin);
  Wait(2.0f);  // the nine hearts of the changes have landed
  for (int i = 0; i < 3; ++i) {
    DragObject* swatch = Tool(9, 2);  // "3"
    scene->OnSkinTouchBegin(swatch);
    scene->OnSkinTouchEnd(swatch);
    Wait(0.1f);
  }
  EXPECT_EQ(Hearts(), 3);
  EXPECT_EQ(GameProgressData::Instance().QueryDress("1002", "Skin_M"), "Skin_M03");
  Wait(2.5f);
  EXPECT_TRUE(scene->NextShown());
  EXPECT_EQ(GameProgressData::Instance().GetRewardHeart(), 1);
  EXPECT_EQ(rt().FindComponents<FlyHeart>().size(), 0u);
  scene->OnSkinTouchEnd(Tool(9, 0));  // once shown, no more hearts
  EXPECT_EQ(Hearts(), 0);
  EXPECT_EQ(GameProgressData::Instance().QueryDress("1002", "Skin_M"), "Skin_M01");
}

TEST_F(SpaTest, ChangeSkinPaintsTheBodyAndStoresTheKeyEveryTime) {
  scene->Role()->ChangeSkin(3);
  scene->Role()->ChangeSkin(3);
  EXPECT_EQ(GameProgressData::Instance().QueryDress("1002", "Skin_M"), "Skin_M03");
  eng::Object* body = scene->Role()->GetObject().FindChild("prince");
  eng::Texture* skin = body->GetComponent<eng::Renderer>()->GetMaterial()->GetTexture("_MainTex");
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->GetName(), "prince_01_d_03");
}

// --- bad data ---

TEST_F(SpaTest, MissingToolsPointsAndCanvasesAreLoggedAndNoStepIsADeadEnd) {
  Wait(1.0f);
  // The shampoo without its working point still works the step from its centre.
  rt().DestroyImmediate(Tool(0)->GetObject().FindChild("ColliderPos"));
  scene->OnHairBubbleMoving(Tool(0), {});
  EXPECT_TRUE(Logged("P005: no \"shampoo/ColliderPos\""));
  // The shower's tray without its tool is passed over.
  rt().DestroyImmediate(&Tool(1)->GetObject());
  FinishByGoback();
  ASSERT_TRUE(RunUntil([&] { return scene->CurState() == State::HairDry; }, 4.0f));
  EXPECT_TRUE(Logged("P005: no tool in \"TrayContainer_1/ControlRoot\""));
  Wait(0.6f);
  EXPECT_TRUE(Touchable(2));
  AdvanceTo(State::BeardBubbles);
  // The beard without its canvas: the foam's first stroke finishes the step.
  rt().DestroyImmediate(scene->BeardCanvas());
  scene->OnBubbleBrushTouchBegin(Tool(3));
  scene->OnBubbleBrushMoving(Tool(3), {});
  scene->OnBubbleBrushTouchEnd(Tool(3));
  EXPECT_TRUE(Logged("P005: no paint canvas for step 3"));
  EXPECT_TRUE(Finished());
  scene->OnBubbleBrushGoback(Tool(3));
  EXPECT_TRUE(RunUntil([&] { return scene->CurState() == State::BeardClean; }, 2.0f));
}

TEST_F(SpaTest, ASkinTrayWithoutSwatchesStillSendsTheTenthHeart) {
  AdvanceTo(State::Perfume);
  for (int i = 0; i < 4; ++i) rt().DestroyImmediate(&Tool(9, i)->GetObject());
  FinishByGoback();
  EXPECT_TRUE(RunUntil([&] { return scene->NextShown(); }, 6.0f));
  EXPECT_EQ(GameProgressData::Instance().GetRewardHeart(), 1);
}

TEST(SpaToolTilt, FaceToPointTurnsAndTipsWithinItsZones) {
  struct Case {
    eng::Vec3 refer, tool, want;
  };
  const Case cases[] = {
      {{500, 400, 0}, {500, 400, 0}, {7.5f, 0.0f, 0.0f}},     // on the point: half tipped, straight
      {{500, 400, 0}, {650, 400, 0}, {7.5f, -45.0f, 0.0f}},   // far right turns to -45
      {{500, 400, 0}, {350, 400, 0}, {7.5f, 45.0f, 0.0f}},    // far left to +45
      {{500, 400, 0}, {550, 415, 0}, {11.25f, -22.5f, 0.0f}},  // halfway right, 15 px above
      {{500, 400, 0}, {500, 300, 0}, {0.0f, 0.0f, 0.0f}},     // far below: no tip
  };
  for (const Case& c : cases) {
    const eng::Vec3 got = P005Scene::FaceToPoint(c.refer, c.tool, {-100, 100}, {-30, 30}, {0, 15}, {-45, 45});
    EXPECT_NEAR(got.x, c.want.x, 1e-4f);
    EXPECT_NEAR(got.y, c.want.y, 1e-4f);
    EXPECT_EQ(got.z, 0.0f);
  }
}

}  // namespace
