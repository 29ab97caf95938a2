// AnimatorEntity: completion of a played state on a layer, by a finished transition away
// from it (once) or by progress past fraction x loops (every frame while it holds), frame
// by frame against the animator.

#include <vector>

#include "characters/animation/animator_entity.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

// Plays animator states through an AnimatorEntity and checks which completions it raises and in
// which frames. The constructor subscribes a handler that logs into completions; Run steps the
// runtime and logs into rows what the animator shows after each frame. The tests join both logs by
// frame number, judging a completion in frame f against the row of frame f - 1. A test that
// indexes rows must therefore step through Run alone, so that the rows stay consecutive.
class AnimatorEntityTest : public CharactersTest {
 protected:
  AnimatorEntityTest() {
    princess = Animated("Princess", "princess");
    entity = princess->AddComponent<AnimatorEntity>();
    entity->OnAnimationCompletedWithName.Add([this](const std::string& name, AnimatorEntity* sender) {
      EXPECT_EQ(sender, entity);
      completions.push_back({name, FrameNo()});
    });
    Step();  // aniIdle entered
  }
  eng::Animator* animator() { return princess->GetComponent<eng::Animator>(); }
  // Steps `n` frames, keeping what the animator shows after each.
  void Run(int n) {
    for (int i = 0; i < n; ++i) {
      Step();
      rows.push_back({FrameNo(), animator()->CurrentStateInfo(0), animator()->IsInTransition(0)});
    }
  }
  struct Row {
    int frame;
    eng::AnimatorStateInfo current;
    bool in_transition;
  };
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (const auto& c : completions) out.push_back(c.first);
    return out;
  }

  eng::Object* princess = nullptr;
  AnimatorEntity* entity = nullptr;
  std::vector<std::pair<std::string, int>> completions;
  std::vector<Row> rows;
};

TEST_F(AnimatorEntityTest, ATransitionAwayCompletesOnceOnTheFrameAfterItEnds) {
  ASSERT_TRUE(entity->PlayAnimation("aniHair"));  // one loop, fraction 1: never reached
  Run(150);
  // The animator step that finished the transition back to the idle, after the hair move.
  int ended = -1;
  // Rows from before the hair move can show aniIdle too, so an idle row counts as the end only
  // once aniHair has been current.
  bool hair_seen = false;
  for (const Row& r : rows) {
    hair_seen |= r.current.name == "aniHair";
    EXPECT_LE(r.current.name == "aniHair" ? r.current.normalized_time : 0.0f, 1.0f);
    if (hair_seen && r.current.name == "aniIdle" && !r.in_transition) {
      ended = r.frame;
      break;
    }
  }
  ASSERT_GT(ended, 0);
  ASSERT_EQ(completions.size(), 1u);
  // The entity looks before the animator steps: a transition finished in frame 90 is reported in
  // frame 91.
  EXPECT_EQ(completions[0], (std::pair<std::string, int>{"aniHair", ended + 1}));
}

TEST_F(AnimatorEntityTest, ProgressCompletionIsRaisedEveryFrameOnceThePassesAreDone) {
  // Two loops at fraction 0.5 put the threshold at 2 x 0.5 = 1.0 in normalized time.
  ASSERT_TRUE(entity->PlayAnimation("aniSpin", 0.1f, 2, 0.5f));
  Run(120);
  ASSERT_FALSE(completions.empty());
  // The check runs before the frame's animator step: it sees the row of the frame before.
  const int first = completions.front().second;
  // With rows starting at frame 2 and the first completion in frame 60, index 57 is frame 59 and
  // index 56 is frame 58. The first completion must come at least two frames after the first row.
  const Row& seen = rows[static_cast<std::size_t>(first - rows.front().frame - 1)];
  const Row& before = rows[static_cast<std::size_t>(first - rows.front().frame - 2)];
  EXPECT_EQ(seen.current.name, "aniSpin");
  EXPECT_GT(seen.current.normalized_time, 1.0f);
  EXPECT_LE(before.current.normalized_time, 1.0f);
  // Both ends count: a first completion in frame 60 and a last row in frame 121 make 62.
  EXPECT_EQ(completions.size(), static_cast<std::size_t>(rows.back().frame - first + 1)) << "one a frame";
  EXPECT_EQ(Names(), std::vector<std::string>(completions.size(), "aniSpin"));
}

TEST_F(AnimatorEntityTest, PlayingTheTrackedStateRestartsItAndAnotherStateTakesTheTracking) {
  entity->PlayAnimation("aniSpin", 0.1f, 1, 0.5f);
  Run(60);
  ASSERT_EQ(animator()->CurrentStateInfo(0).name, "aniSpin");
  EXPECT_GT(animator()->CurrentStateInfo(0).normalized_time, 0.5f);
  entity->PlayAnimation("aniSpin", 0.1f, 1, 0.5f);
  Step();
  EXPECT_FALSE(animator()->IsInTransition(0)) << "a restart, not a cross-fade";
  EXPECT_NEAR(animator()->CurrentStateInfo(0).normalized_time, 0.0f, 1e-6f);

  Run(40);
  ASSERT_FALSE(completions.empty());
  // Drops the aniSpin completions, so whatever is logged from here on must belong to aniClose.
  completions.clear();
  entity->PlayAnimation("aniClose");  // held at its end once played
  Run(60);
  ASSERT_FALSE(completions.empty());
  EXPECT_EQ(Names(), std::vector<std::string>(completions.size(), "aniClose")) << "nothing more for aniSpin";
}

TEST_F(AnimatorEntityTest, ARefusedReplayKeepsTheEarlierTracking) {
  entity->PlayAnimation("aniSpin", 0.1f, 1, 0.5f);
  Run(30);
  // The false refuses to replay a state that is already playing. Had this call's fraction 0.1
  // replaced the tracking, the first completion could come before half a pass.
  EXPECT_FALSE(entity->PlayAnimation("aniSpin", 0.1f, 1, 0.1f, false));
  EXPECT_FALSE(entity->PlayAnimation("aniSpin", 0.1f, 1, 0.1f, false, 1)) << "layer 0 decides, whatever the layer";
  Run(30);
  ASSERT_FALSE(completions.empty());
  // Fraction 0.5 still holds: the first completion saw more than half a pass.
  const int first = completions.front().second;
  EXPECT_GT(rows[static_cast<std::size_t>(first - rows.front().frame - 1)].current.normalized_time, 0.5f);
  EXPECT_TRUE(entity->PlayAnimation("aniClose", 0.1f, 1, 1.0f, false));

  entity->PauseAnimation();
  EXPECT_EQ(animator()->Speed(), 0.0f);
  entity->ResumeAnimation();
  EXPECT_EQ(animator()->Speed(), 1.0f);
}

TEST_F(AnimatorEntityTest, ALayerWithoutATrackedStateNeverCompletes) {
  ASSERT_EQ(animator()->LayerCount(), 2);
  // The last argument is the layer. The base layer goes on playing, but no play call has given it
  // a state to track.
  entity->PlayAnimation("faceSmile", 0.1f, 1, 0.25f, true, 1);
  Run(60);
  ASSERT_FALSE(completions.empty());
  EXPECT_EQ(Names(), std::vector<std::string>(completions.size(), "faceSmile")) << "nothing from the base layer";
}

TEST_F(AnimatorEntityTest, AHandlerThatRemovesItselfHearsEachEpisodeOnce) {
  int heard = 0;
  auto listen = [&] {
    // Add returns the id only after the handler is built, and the handler runs after listen has
    // returned. The shared holder can be filled in late and lives as long as the handler.
    auto id = std::make_shared<eng::Multicast<>::Id>();
    *id = entity->OnAnimationCompleted.Add([&, id] {
      ++heard;
      // aniClose is held at its end and would be reported every frame; removing the handler and
      // moving the tracking to aniIdle leaves one call an episode.
      entity->OnAnimationCompleted.Remove(*id);
      entity->PlayAnimation("aniIdle");
    });
  };
  listen();
  entity->PlayAnimation("aniClose");
  Run(80);
  EXPECT_EQ(heard, 1);
  listen();
  entity->PlayAnimation("aniClose");
  Run(80);
  EXPECT_EQ(heard, 2);
}

TEST_F(AnimatorEntityTest, TwoDelayedPlaysBothPlayTheSecondName) {
  // The plays fall due after 10 and 20 frames, both within the 40 run. The second call replaces
  // the name the first is still waiting to play.
  entity->DelayPlayAnimation(0.2f, "aniSpin");
  entity->DelayPlayAnimation(0.4f, "aniClose");
  Run(40);
  for (const Row& r : rows) EXPECT_NE(r.current.name, "aniSpin") << "frame " << r.frame;
  EXPECT_TRUE(entity->IsPlaying("aniClose"));
}

TEST_F(AnimatorEntityTest, ADelayedPlayCrossFadesForATenthOfASecondAndRestartsARunningState) {
  ASSERT_TRUE(entity->PlayAnimation("aniSpin", 0.0f));
  Run(30);
  const float before = animator()->CurrentStateInfo(0).normalized_time;
  // Ensures there is progress to lose: a state that merely ran on would end above this value, not
  // below half of it.
  ASSERT_GT(before, 0.1f);
  entity->DelayPlayAnimation(0.0f, "aniSpin");  // the state already playing: replayed, not refused
  rows.clear();
  Run(2);
  EXPECT_LT(animator()->CurrentStateInfo(0).normalized_time, before / 2);

  entity->DelayPlayAnimation(0.0f, "aniClose");
  rows.clear();
  Run(30);
  int blended = 0;
  for (const Row& r : rows) blended += r.in_transition;
  // A tenth of a second is 5 frames of 0.02 s; the tolerance allows about two frames either way.
  const float seconds = static_cast<float>(blended) * kStep;
  EXPECT_NEAR(seconds, 0.1f, 0.04f) << blended << " frames in transition";
}

TEST_F(CharactersTest, AnEntityAddsItsAnimatorAndRefusesALayerItLacks) {
  eng::Object* bare = rt().CreateObject("Bare");
  auto* entity = bare->AddComponent<AnimatorEntity>();
  EXPECT_TRUE(bare->GetComponent<eng::Animator>()) << "an entity needs an animator on its object";
  // This animator was given no controller, so it has no layer 0 to play on.
  EXPECT_FALSE(entity->PlayAnimation("aniIdle"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "Bare has no animator layer 0"));
  EXPECT_FALSE(entity->IsPlaying("aniIdle"));
  Step(3);  // the check has nothing to do

  eng::Object* princess = Animated("Princess", "princess");
  auto* other = princess->AddComponent<AnimatorEntity>();
  // The result is true although the state does not exist; only the warning tells of it.
  EXPECT_TRUE(other->PlayAnimation("aniDance"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Warning, "has no state \"aniDance\""));
  int heard = 0;
  other->OnAnimationCompleted.Add([&] { ++heard; });
  Step(100);
  EXPECT_EQ(heard, 0) << "a missing state never completes";
}

}  // namespace
}  // namespace characters_test
