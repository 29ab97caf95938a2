// The eating date's controller: entry clears the heart counters, the intro's timeline, the
// conversation chain of every topic, and topics refused while a character eats.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_sprite.h"
#include "scenes/date/eat/drink_food.h"
#include "tests/scenes/date/eat/eat_fixture.h"

namespace {

constexpr float kFrameSlack = 2.5f / 60.0f;

class EatSceneTest : public eat_test::EatTest {};

TEST_F(EatSceneTest, EntryClearsBothHeartCountersAndTheIntroSeatsTheCoupleBeforeTheMealBegins) {
  StartToMain();
  GameProgressData::Instance().SaveRewardHeart(2);
  GameProgressData::Instance().SaveCollectHeart(3);
  Enter();
  const float start = started;
  EXPECT_EQ(GameProgressData::Instance().GetRewardHeart(), 0);
  EXPECT_EQ(GameProgressData::Instance().GetCollectHeart(), 0);
  eng::TweenManager& tweens = eng::TweenManager::Of(rt());
  eng::Object* mask = &scene->mMask->GetObject();
  eng::Object* seated = Her()->GetObject().Parent();
  ASSERT_NE(seated, nullptr);
  EXPECT_FALSE(seated->ActiveSelf());

  ASSERT_TRUE(RunUntil([&] { return tweens.IsTweening(mask); }, 5.0f));
  const float darken = Now();
  EXPECT_NEAR(darken - start, 3.8f, kFrameSlack);
  ASSERT_TRUE(RunUntil([&] { return seated->ActiveSelf(); }, 2.0f));
  const float seat = Now();
  EXPECT_NEAR(seat - darken, 1.0f, kFrameSlack);
  EXPECT_NEAR(scene->mMask->Alpha(), 0.9f, 0.01f);
  EXPECT_EQ(rt().Find("Role1"), nullptr);  // gone from the active objects
  ASSERT_TRUE(RunUntil([&] { return scene->box->check; }, 3.0f));
  EXPECT_NEAR(Now() - seat, 1.6f, kFrameSlack);
  EXPECT_NEAR(scene->mMask->Alpha(), 0.0f, 0.01f);
  EXPECT_EQ(scene->mFingerOriginPos, scene->mFingerTip->GetTransform().Position());
}

// The hint: after the eased wait the call "P008:008" sounds and the finger glides from its place
// toward the plate's mark, three passes a loop; switched off it is back in its place and silent.
TEST_F(EatSceneTest, TheHintFingerSoundsItsCallAndGlidesToTheMarkUntilSwitchedOff) {
  EnterToTable();
  eng::Object* finger = scene->mFingerTip.Get();
  eng::Object* mark = scene->mFingerTipTarget.Get();
  ASSERT_TRUE(finger && mark);
  auto calls = [&] {
    int n = 0;
    trace().Visit(0, [&](std::size_t, const nlohmann::json& e) {
      if (tiara::Trace::IsKind(e, "sound") && e.value("key", "") == "P008:008") ++n;
      return true;
    });
    return n;
  };
  scene->SetFingerTipEnable(true);
  const float on = Now();
  const int before = calls();
  // The whole loop (6 s, then 3 passes of 2.5 s and 0.3 s) is eased in-out-sine: its wait ends
  // at 0.447 of 14.4 s.
  ASSERT_TRUE(RunUntil([&] { return calls() > before; }, 8.0f));
  EXPECT_NEAR(Now() - on, 6.43f, 0.1f);
  Frames(1);
  EXPECT_TRUE(finger->ActiveSelf());
  const float start = glm::length(finger->GetTransform().Position() - mark->GetTransform().Position());
  Wait(1.0f);
  EXPECT_LT(glm::length(finger->GetTransform().Position() - mark->GetTransform().Position()), start);
  scene->SetFingerTipEnable(false);
  EXPECT_FALSE(finger->ActiveSelf());
  EXPECT_EQ(finger->GetTransform().Position(), scene->mFingerOriginPos);
  const int after = calls();
  Wait(20.0f);
  EXPECT_EQ(calls(), after);
}

// Item i: her gesture 5 - i, his the same, then the table again; item 0 ends on her gesture 6.
// Each gesture speaks its voice line.
TEST_F(EatSceneTest, EveryTopicRunsItsChainOfGesturesAndEndsWithTheBoxOpenAndPropsBack) {
  EnterToTable();
  std::vector<std::string> chain;
  Her()->aniEvent.Add([&](int k) { chain.push_back("her " + std::to_string(k)); });
  Him()->aniEvent.Add([&](int k) { chain.push_back("him " + std::to_string(k)); });
  const std::vector<std::vector<std::string>> expected = {
      {"her 5", "him 5", "her 6"}, {"her 4", "him 4"}, {"her 3", "him 3"},
      {"her 2", "him 2"},          {"her 1", "him 1"}, {"her 0", "him 0"}};
  // Her voice "P008:00" + (k + 2), his with "_1"; his gesture 5 is silent but for the bird's
  // sound, and the table has no line 5, so item 2 only warns.
  const std::vector<std::vector<std::string>> voices = {
      {"P008:007", "P008:011", "P008:007_1"}, {"P008:006", "P008:006_1"},
      {"missing P008:005", "missing P008:005_1"}, {"P008:004", "P008:004_1"},
      {"P008:003", "P008:003_1"}, {"P008:002", "P008:002_1"}};
  auto said = [&](std::size_t from) {
    std::vector<std::string> keys;
    Each(from, [&](const nlohmann::json& e) {
      const std::string key = e.value("key", "");
      const std::string text = e.value("text", "");
      if (tiara::Trace::IsKind(e, "sound") && key.starts_with("P008:") && key != "P008:008") keys.push_back(key);
      if (tiara::Trace::IsKind(e, "log") && text.starts_with("not found SoundEffect key:"))
        keys.push_back("missing " + text.substr(text.find(':') + 1));
    });
    return keys;
  };
  for (int item = 0; item < EatScene::kTopics; ++item) {
    SCOPED_TRACE("item " + std::to_string(item));
    chain.clear();
    const std::size_t from = Mark();
    scene->box->clickCall(item);
    EXPECT_TRUE(scene->InConversation());
    EXPECT_FALSE(Her()->canEat);
    EXPECT_FALSE(scene->box->check);
    EXPECT_EQ(EatOf(Her()), 5 - item + RoleBase::kGestureBase);
    ASSERT_TRUE(RunUntil([&] { return !scene->InConversation(); }, 15.0f));
    EXPECT_EQ(chain, expected[static_cast<std::size_t>(item)]);
    EXPECT_EQ(said(from), voices[static_cast<std::size_t>(item)]);
    EXPECT_TRUE(scene->box->check);
    EXPECT_TRUE(Her()->canEat);
    EXPECT_TRUE(Him()->canEat);
    // The moved camera ends on the table pose.
    const eng::Vec3 at = scene->normalCamera->GetObject().GetTransform().Position();
    const eng::Vec3 table = scene->originCamera->GetObject().GetTransform().Position();
    EXPECT_LT(eng::Distance(at, table), 0.01f);
    Wait(1.5f);  // the box's items out again
  }
}

TEST_F(EatSceneTest, ATopicWaitsWhileEitherEatsSoTheDrinkStillComesBack) {
  EnterToTable();
  eng::Object* juice = Food("JuicePlace/drink");
  ASSERT_NE(juice, nullptr);
  juice->GetComponent<DrinkFood>()->Eat(Him());
  eng::TweenManager& tweens = eng::TweenManager::Of(rt());
  EXPECT_FALSE(tweens.IsTweening(scene->mFingerTip.Get()));  // taking a prop stops the hint
  scene->box->ForceOpen();  // as the princess's meal would have left it
  Wait(0.5f);
  scene->box->clickCall(1);
  EXPECT_FALSE(scene->InConversation());
  EXPECT_EQ(EatOf(Her()), 0);
  EXPECT_EQ(EatOf(Him()), 2);
  ASSERT_TRUE(RunUntil([&] { return !Him()->IsEating(); }, 6.0f));
  EXPECT_TRUE(tweens.IsTweening(scene->mFingerTip.Get()));  // the end of a meal restarts it
  // Nor in his 0.3 s before he takes props again: his canEat would turn true mid-talk.
  scene->box->clickCall(0);
  EXPECT_FALSE(scene->InConversation());
  eng::Object* fresh = Food("JuicePlace/drink");
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, juice);
  // Props come back to the prince 0.3 s after his meal, not at once.
  EXPECT_FALSE(Him()->canEat);
  Wait(0.25f);
  EXPECT_FALSE(Him()->canEat);
  Wait(0.1f);
  EXPECT_TRUE(Him()->canEat);
  scene->box->clickCall(1);
  EXPECT_TRUE(scene->InConversation());
}

}  // namespace
