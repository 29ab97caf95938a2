// RandomIdleController: one trigger per run, after intervalTime / the fixed step frames,
// whatever the frame's length.

#include "characters/animation/random_idle_controller.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

class IdleTest : public CharactersTest {
 protected:
  IdleTest() {
    idle = rt().CreateObject("P001")->AddComponent<RandomIdleController>();
    idle->soundKey = "P001:idle";
    idle->OnTrigger.Add([this] {
      // The sound is asked for first (the key has no row here, so the sound service says so).
      sound_first = log().Contains(eng::LogLevel::Warning, "P001:idle");
      triggers.push_back(FrameNo());
    });
  }
  // Frames of 1/60 s: the count still grows by the 0.02 s fixed step each frame.
  void Frames60(int n) { Frames(n, eng::testing::kFrame); }

  RandomIdleController* idle = nullptr;
  std::vector<int> triggers;
  bool sound_first = false;
};

TEST_F(IdleTest, OneTriggerAfterFiveHundredFramesThenNoneUntilSetAgain) {
  Frames60(10);
  EXPECT_TRUE(triggers.empty()) << "stopped at creation";
  idle->setIsEnable(true);
  const int from = FrameNo();
  Frames60(1200);
  ASSERT_EQ(triggers.size(), 1u);
  // The count reaches 10 s after 500 fixed steps; the frame after sees it.
  EXPECT_EQ(triggers[0] - from, 501);
  EXPECT_TRUE(sound_first);
  EXPECT_FALSE(idle->isEnable());
}

TEST_F(IdleTest, SettingItAgainRestartsTheCountAndSettingItOffCancels) {
  idle->setIsEnable(true);
  Frames60(300);
  idle->setIsEnable(true);
  const int restarted = FrameNo();
  Frames60(600);
  ASSERT_EQ(triggers.size(), 1u);
  EXPECT_EQ(triggers[0] - restarted, 501);

  triggers.clear();
  idle->setIsEnable(true);
  Frames60(499);
  idle->setIsEnable(false);
  Frames60(100);
  EXPECT_TRUE(triggers.empty());
}

TEST_F(IdleTest, AHandlerThatSetsItAgainStartsANewRunAndAZeroIntervalFiresAtOnce) {
  bool again = true;
  idle->OnTrigger.Add([this, &again] {
    if (again) idle->setIsEnable(true);
    again = false;
  });
  idle->setIsEnable(true);
  Frames60(1100);
  ASSERT_EQ(triggers.size(), 2u);
  // The new run keeps the fixed step the triggering frame adds, so it is one frame shorter.
  EXPECT_EQ(triggers[1] - triggers[0], 500);

  triggers.clear();
  idle->intervalTime = 0;
  idle->setIsEnable(true);
  const int from = FrameNo();
  Frames60(3);
  EXPECT_EQ(triggers, (std::vector<int>{from + 1}));
}

}  // namespace
}  // namespace characters_test
