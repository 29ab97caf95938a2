// Entity: passes of a clip reported at a fraction of its length; a looping clip once a
// pass, a stopped one every second frame.

#include <vector>

#include "characters/animation/clip_entity.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

// Plays clips of known length through an Entity and checks when, how often and with what loop
// count it reports them. The fixture's handler turns each report into a Completion, timed from the
// last call of the Play helper and checked against the clip name that helper stored. A test that
// plays a clip without the helper must keep that name right itself, or the handler fails.
struct Completion {
  float time;  // game seconds since the play
  int frame;
  int loopTimes;
};

class ClipEntityTest : public CharactersTest {
 protected:
  ClipEntityTest() {
    dancer = rt().CreateObject("Dancer");
    // Clips turns automatic playing off, so nothing plays until a test asks for it.
    player = Clips(dancer, {"Spin", "Bow"});
    entity = dancer->AddComponent<Entity>();
    entity->OnAnimationCompletedWithName.Add([this](const std::string& name, Entity* sender, int loops) {
      EXPECT_EQ(sender, entity);
      EXPECT_EQ(name, playing);
      done.push_back({clock().Time() - started, FrameNo(), loops});
    });
  }
  void Play(const std::string& name, eng::WrapMode mode) {
    // Name and start time are set before the call, so a report is never checked against the
    // previous play.
    playing = name;
    started = clock().Time();
    entity->PlayAnimation(name, mode, 0.1f);
  }

  eng::Object* dancer = nullptr;
  eng::ClipPlayer* player = nullptr;
  Entity* entity = nullptr;
  std::string playing;
  float started = 0;
  std::vector<Completion> done;
};

TEST_F(ClipEntityTest, ALoopingClipCompletesOnceAPassAtNineTenthsOfItsLength) {
  Play("Spin", eng::WrapMode::Loop);  // 2 s
  // 300 steps are 6 s. Reports fall at 0.9 x 2 = 1.8 s and every 2 s after; a fourth would need
  // 7.8 s.
  Step(300);
  ASSERT_EQ(done.size(), 3u);
  const float expected[] = {1.8f, 3.8f, 5.8f};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(done[i].time, expected[i], 0.1f) << "pass " << i + 1;
    EXPECT_EQ(done[i].loopTimes, i + 1);
  }
  EXPECT_TRUE(entity->IsPlaying("Spin"));
}

TEST_F(ClipEntityTest, AStoppedOnceClipIsReportedAgainEverySecondFrame) {
  Play("Bow", eng::WrapMode::Once);  // 1 s
  Step(60);
  ASSERT_GE(done.size(), 2u);
  EXPECT_NEAR(done[0].time, 0.9f, 0.05f);
  EXPECT_EQ(done[0].loopTimes, 1);
  EXPECT_GT(done[1].time, 1.0f) << "the next only once the clip has ended";
  for (std::size_t i = 1; i < done.size(); ++i) {
    EXPECT_EQ(done[i].loopTimes, static_cast<int>(i) + 1);
    // The first gap is longer, since the second report waits for the clip to end; the two-frame
    // rhythm holds from the third on.
    if (i > 1) {
      EXPECT_EQ(done[i].frame - done[i - 1].frame, 2);
    }
  }
  const std::size_t count = done.size();
  Play("Spin", eng::WrapMode::Loop);
  // 0.2 s is far short of Spin's first report at 1.8 s, so an added entry could only be Bow's.
  Step(10);
  EXPECT_EQ(done.size(), count) << "another clip ends the reports";
}

TEST_F(ClipEntityTest, ScheduleAndSpeedFollowTheTrackedClip) {
  EXPECT_FLOAT_EQ(entity->AnimationSchedule(), 1.0f) << "nothing plays";
  EXPECT_FLOAT_EQ(entity->AnimationSpeed(), 1.0f);
  entity->SetAnimationSpeed(2);
  Play("Spin", eng::WrapMode::Loop);
  EXPECT_FLOAT_EQ(player->State("Spin")->Speed(), 2.0f);
  Step(25);  // 0.5 s at twice the speed: half the clip
  EXPECT_NEAR(entity->AnimationSchedule(), 0.5f, 0.02f);
  entity->SetAnimationSpeed(1);
  EXPECT_FLOAT_EQ(player->State("Spin")->Speed(), 1.0f) << "applied at once";
  entity->StopAnimation();
  EXPECT_FALSE(entity->IsPlaying());
  EXPECT_FLOAT_EQ(entity->AnimationSchedule(), 1.0f);
}

TEST_F(ClipEntityTest, AMissingClipIsNamedAndChangesNothing) {
  Play("Spin", eng::WrapMode::Loop);
  Step(5);
  // Called directly, because the helper would store "Twirl" and the later Spin report would then
  // fail the name check.
  entity->PlayAnimation("Twirl", 0.1f);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Entity.PlayAnimation: the clip player of Dancer has no clip \"Twirl\""));
  EXPECT_TRUE(entity->IsPlaying("Spin"));
  // With the 5 steps before, 2.1 s have passed: beyond the report at 1.8 s, short of the one at
  // 3.8 s.
  Step(100);
  EXPECT_EQ(done.size(), 1u) << "Spin is still tracked";
}

TEST_F(ClipEntityTest, ADelayedPlayUsesTheKeptClipAndMode) {
  entity->DelayPlayAnimation(0.5f, "Spin", eng::WrapMode::Loop);
  playing = "Spin";
  // 0.4 s of the 0.5 s delay; the 10 steps below carry it to 0.6 s.
  Step(20);
  EXPECT_FALSE(entity->IsPlaying());
  Step(10);
  EXPECT_TRUE(entity->IsPlaying("Spin"));
  EXPECT_EQ(player->State("Spin")->GetWrapMode(), eng::WrapMode::Loop);
}

TEST_F(CharactersTest, AnEntityWithoutAClipPlayerDoesNothing) {
  auto* entity = rt().CreateObject("Bare")->AddComponent<Entity>();
  entity->PlayAnimation("Spin", 0.1f);
  Step(3);
  EXPECT_FALSE(entity->IsPlaying());
  EXPECT_FALSE(entity->IsPlaying("Spin"));
  EXPECT_FLOAT_EQ(entity->AnimationSchedule(), 1.0f);
}

}  // namespace
}  // namespace characters_test
