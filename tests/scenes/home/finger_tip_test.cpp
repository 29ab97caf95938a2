// The hint finger: hidden for its interval, shown for its duration, counted in fixed steps
// a frame; switching it off hides it at once and any switch restarts the hidden phase.

#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/fx/skeleton_animation.h"
#include "engine/fx/skeleton_data.h"
#include "engine/res/resources.h"
#include "scenes/home/finger_tip.h"
#include "tests/scenes/home/home_fixture.h"

namespace {

class FingerTipTest : public home_test::HomeTest {
 protected:
  FingerTipTest() {
    eng::Object* go = rt().CreateObject("finger");
    go->SetActive(false);
    skeleton = go->AddComponent<eng::SkeletonAnimation>();
    skeleton->SetSkeletonData(eng::Resources::Of(rt()).Load<eng::SkeletonData>("Skeletons/finger"));
    skeleton->SetAnimationName("animation");
    tip = go->AddComponent<FingerTip>();
    go->SetActive(true);
    Frames(1);
  }
  bool Shown() const { return skeleton->Alpha() == 1.0f && skeleton->AnimationName() == "animation"; }
  // Frames until the finger shows (or hides, `show` false), at most `limit`.
  int FramesUntil(bool show, int limit = 400) {
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (show ? Shown() : Hidden()) return n;
    }
    return -1;
  }
  bool Hidden() const { return skeleton->Alpha() == 0.0f && skeleton->AnimationName().empty(); }

  eng::SkeletonAnimation* skeleton = nullptr;
  FingerTip* tip = nullptr;
};

TEST_F(FingerTipTest, TheCycleIsSixHiddenThenSixShownInFixedStepsAFrame) {
  EXPECT_TRUE(Hidden()) << "hidden from the start";
  EXPECT_FALSE(tip->EnableTip());
  tip->SetEnableTip(true);
  EXPECT_TRUE(Hidden()) << "the cycle starts hidden";
  // 6 s of 0.02 s steps, one a frame: about 300 frames (5 s at 60 frames a second); the
  // steps add up in single precision, so the edge may fall a frame or two later.
  const int shown_after = FramesUntil(true);
  EXPECT_GE(shown_after, 300);
  EXPECT_LE(shown_after, 302);
  const int hidden_after = FramesUntil(false);
  EXPECT_GE(hidden_after, 299);
  EXPECT_LE(hidden_after, 302);
  const int again = FramesUntil(true);
  EXPECT_GE(again, 299);
  EXPECT_LE(again, 302);
}

TEST_F(FingerTipTest, SwitchingOffHidesAtOnceAndEverySwitchRestartsTheHiddenPhase) {
  tip->SetEnableTip(true);
  Frames(320);
  ASSERT_TRUE(Shown());
  tip->SetEnableTip(false);
  EXPECT_TRUE(Hidden());
  Frames(700);
  EXPECT_TRUE(Hidden()) << "stopped";
  tip->SetEnableTip(true);
  Frames(200);
  tip->SetEnableTip(false);  // a tab change
  tip->SetEnableTip(true);
  Frames(299);
  EXPECT_TRUE(Hidden()) << "not before a whole interval after the last switch";
  Frames(3);
  EXPECT_TRUE(Shown());
}

}  // namespace
