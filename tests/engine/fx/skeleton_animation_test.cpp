// The 2D skeletal player: animations by name on tracks, durations from the skeleton
// data, completion handlers, colour and alpha.

#include <gtest/gtest.h>

#include "engine/fx/skeleton_animation.h"
#include "engine/testing/engine_test.h"

namespace eng {
namespace {

// Plays named animations on numbered tracks and checks the entry each track holds and the
// completion events it raises. SetUp builds skeleton data with three durations, gives it to a
// player and subscribes a handler that writes each completion as "name@count". Tests start
// animations by name or by track, advance time with Step or whole frames, and compare the written
// list. The data has to be set before an animation is started, as names and durations are looked
// up in it.
class SkeletonTest : public testing::EngineTest {
 protected:
  void SetUp() override {
    data = SkeletonData::Create(rt(), "finger", {{"animation", 0.5f}, {"aniOpen01", 1.0f}, {"blink", 0.0f}});
    ASSERT_NE(data, nullptr);
    player = rt().CreateObject("finger")->AddComponent<SkeletonAnimation>();
    player->SetSkeletonData(data);
    player->Completed().Add([this](const TrackEntry& e) {
      completed.push_back(e.animation + "@" + std::to_string(e.completions));
    });
  }
  SkeletonData* data = nullptr;
  SkeletonAnimation* player = nullptr;
  std::vector<std::string> completed;
};

TEST_F(SkeletonTest, AnimationNamePlaysOnTrackZeroAndTheSameNameDoesNotRestart) {
  EXPECT_EQ(player->AnimationName(), "");
  // The loop flag is set before the name, because setting the name is what starts the entry that
  // has to carry it.
  player->SetLoop(true);
  player->SetAnimationName("animation");
  const TrackEntry* e = player->Current(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->animation, "animation");
  EXPECT_TRUE(e->loop);
  EXPECT_FLOAT_EQ(e->duration, 0.5f);
  player->Step(0.25f);
  player->SetAnimationName("animation");  // as a per-frame caller does: nothing restarts
  EXPECT_FLOAT_EQ(player->Current(0)->time, 0.25f);
  player->SetAnimationName("aniOpen01");
  EXPECT_FLOAT_EQ(player->Current(0)->time, 0);
  // An empty name clears the track instead of being looked up, so no entry remains.
  player->SetAnimationName("");
  EXPECT_EQ(player->AnimationName(), "");
  EXPECT_EQ(player->Current(0), nullptr);
}

TEST_F(SkeletonTest, UnknownNamesAndMissingDataAreErrorsThatChangeNothing) {
  player->SetAnimationName("animation");
  // A failed lookup must leave the running animation in place, not clear the track.
  player->SetAnimationName("wave");
  EXPECT_EQ(player->AnimationName(), "animation");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SkeletonAnimation on finger: the skeleton finger has no animation \"wave\""));
  EXPECT_EQ(player->SetAnimation(-1, "animation", false), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SkeletonAnimation on finger: no track -1"));

  auto* bare = rt().CreateObject("bare")->AddComponent<SkeletonAnimation>();
  bare->SetAnimationName("");  // clearing needs no data
  // The two errors are the unknown name and track -1. Clearing the bare player has added none.
  EXPECT_EQ(log().Count(LogLevel::Error), 2u);
  bare->SetAnimationName("animation");
  EXPECT_TRUE(log().Contains(LogLevel::Error, "SkeletonAnimation on bare: no skeleton data to play \"animation\" from"));
}

TEST_F(SkeletonTest, LoopingCompletesEveryPassAndAOnceAnimationHoldsItsEnd) {
  player->SetAnimation(0, "animation", true);
  player->SetAnimation(1, "aniOpen01", false);
  // The 0.5 s loop ends at 0.5, 1.0 and 1.5 s, the other animation at 1.0 s. Both finish in the
  // fourth step, where track 0 reports before track 1.
  for (int i = 0; i < 6; ++i) player->Step(0.25f);  // 1.5 s
  EXPECT_EQ(completed, (std::vector<std::string>{"animation@1", "animation@2", "aniOpen01@1", "animation@3"}));
  // After 1.5 s the loop stands exactly at the start of a new pass, so its time within the
  // animation is 0. The entry that plays once stays on its track and holds its last moment.
  EXPECT_FLOAT_EQ(player->Current(0)->AnimationTime(), 0);
  const TrackEntry* once = player->Current(1);
  ASSERT_NE(once, nullptr);
  EXPECT_EQ(once->animation, "aniOpen01");
  EXPECT_FLOAT_EQ(once->AnimationTime(), 1.0f);
  EXPECT_EQ(once->completions, 1);

  completed.clear();
  player->ClearTracks();
  // A new entry counts its completions from 1 again, even for a name played before.
  player->SetAnimation(0, "animation", true);
  player->Step(1.25f);  // two passes in one step: two calls
  EXPECT_EQ(completed, (std::vector<std::string>{"animation@1", "animation@2"}));
}

TEST_F(SkeletonTest, AnAnimationOfNoLengthCompletesOnceOrEveryStepWhenLooping) {
  player->SetAnimation(0, "blink", false);
  player->SetAnimation(1, "blink", true);
  // With a duration of 0, passes cannot be counted from elapsed time. The looping entry therefore
  // completes once per step, while the other completes in the first step and then stays quiet.
  player->Step(0.1f);
  player->Step(0.1f);
  EXPECT_EQ(completed, (std::vector<std::string>{"blink@1", "blink@1", "blink@2"}));
}

TEST_F(SkeletonTest, HandlersMayReplaceTheTrackOrDestroyThePlayer) {
  int replaced = 0;
  player->Completed().Add([&](const TrackEntry& e) {
    if (e.animation == "animation") {
      ++replaced;
      player->SetAnimation(0, "aniOpen01", false);
    }
  });
  player->SetAnimation(0, "animation", true);
  // Once the handler has put a new entry on the track, the second pass of the old one must not be
  // reported. The rest of the step is not passed on either, so the new entry still stands at 0.
  player->Step(1.25f);  // would be two passes; the first one replaces the animation
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(player->AnimationName(), "aniOpen01");
  EXPECT_FLOAT_EQ(player->Current(0)->time, 0);

  Ref<SkeletonAnimation> ref(player);
  player->Completed().Add([&](const TrackEntry&) { rt().DestroyImmediate(&ref->GetObject()); });
  // The new animation completes after 1 s, and the handler then destroys the player in the middle
  // of its own Step, which must not touch the player afterwards.
  player->Step(1.0f);
  EXPECT_FALSE(ref);
}

TEST_F(SkeletonTest, FramesAdvanceOnGameTimeTimesTheTimeScale) {
  player->SetAnimation(0, "aniOpen01", false);
  player->SetTimeScale(2);
  // Fifteen frames give 0.25 s, doubled by the player's own scale. A clock scale of 0 below still
  // freezes it, since the two scales multiply.
  Frames(15);  // 0.25 s
  EXPECT_NEAR(player->Current(0)->time, 0.5f, 1e-4f);
  clock().SetTimeScale(0);
  Frames(15);
  EXPECT_NEAR(player->Current(0)->time, 0.5f, 1e-4f);
}

TEST_F(SkeletonTest, ColourAlphaAndTheInitialAnimation) {
  player->SetAlpha(0);
  EXPECT_EQ(player->Color(), Color(1, 1, 1, 0));
  // SetColor replaces all four channels, so it also overrides the alpha set above.
  player->SetColor(Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FLOAT_EQ(player->Alpha(), 1);

  // Content sets the fields, then the skeleton: its initial animation starts.
  Runtime::ConstructionScope scope(rt());
  auto* loaded = rt().CreateObject("loaded")->AddComponent<SkeletonAnimation>();
  const FieldInfo* name = loaded->Type().FindField("animationName");
  const FieldInfo* loop = loaded->Type().FindField("loop");
  ASSERT_TRUE(name && loop);
  // Reading a field needs a context. A name and a flag refer to no other object, so deferring can
  // do nothing here.
  struct NoRefs : FieldContext {
    void DeferObject(const std::string&, std::function<void(Object*)>) override {}
  } ctx;
  std::string error;
  ASSERT_TRUE(name->read(*loaded, "aniOpen01", ctx, error));
  ASSERT_TRUE(loop->read(*loaded, true, ctx, error));
  // The skeleton comes last, because the initial name can only be resolved once the data is there.
  loaded->SetSkeletonData(data);
  ASSERT_NE(loaded->Current(0), nullptr);
  EXPECT_EQ(loaded->AnimationName(), "aniOpen01");
  EXPECT_TRUE(loaded->Current(0)->loop);
}

TEST_F(SkeletonTest, SkeletonDataChecksItsAnimations) {
  // One bad animation rejects the whole skeleton, so the caller gets null and not a partly filled
  // one. A repeated name is refused since lookup by name needs a single answer.
  EXPECT_EQ(SkeletonData::Create(rt(), "a", {{"", 1}}), nullptr);
  EXPECT_EQ(SkeletonData::Create(rt(), "b", {{"x", -1}}), nullptr);
  EXPECT_EQ(SkeletonData::Create(rt(), "c", {{"x", 1}, {"x", 2}}), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "skeleton a: animation 0 has no name"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "skeleton b, animation \"x\": the duration must be 0 s or more"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "skeleton c, animation \"x\": the name is used twice"));
  EXPECT_FLOAT_EQ(data->FindAnimation("aniOpen01")->duration, 1.0f);
  EXPECT_EQ(data->FindAnimation("none"), nullptr);
}

}  // namespace
}  // namespace eng
