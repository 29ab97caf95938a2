// AnimatorStateWatcher: one entry or update per layer and frame, entry at the first frame of
// a transition into another state, and the exit of the source when the transition has ended.
// The hand's transitions last three animator steps.

#include <string>
#include <vector>

#include "characters/animation/animator_state_watcher.h"
#include "characters_fixture.h"

namespace characters_test {
namespace {

class StateWatcherTest : public CharactersTest {
 protected:
  StateWatcherTest() {
    hand = Animated("Hand", "Hand");
    watcher = hand->AddComponent<AnimatorStateWatcher>();
    auto record = [this](const char* what) {
      return [this, what](eng::Animator* a, const eng::AnimatorStateInfo& info, int layer) {
        EXPECT_EQ(a, animator());
        events.push_back(std::to_string(FrameNo() - origin) + " " + what + ":" + info.name + "@" +
                         std::to_string(layer));
      };
    };
    watcher->onStateEnter.Add(record("enter"));
    watcher->onStateUpdate.Add(record("update"));
    watcher->onStateExit.Add(record("exit"));
  }
  eng::Animator* animator() { return hand->GetComponent<eng::Animator>(); }
  // Frames from now count from 1.
  void Mark() {
    origin = FrameNo();
    events.clear();
  }

  eng::Object* hand = nullptr;
  AnimatorStateWatcher* watcher = nullptr;
  std::vector<std::string> events;
  int origin = 0;
};

using Events = std::vector<std::string>;

TEST_F(StateWatcherTest, TheFirstFrameEntersTheCurrentStateAndLaterFramesUpdateIt) {
  Step(3);
  EXPECT_EQ(events, (Events{"1 enter:aniIdle@0", "2 update:aniIdle@0", "3 update:aniIdle@0"}));
}

TEST_F(StateWatcherTest, ATransitionEntersAtItsFirstFrameAndExitsTheSourceWhenItHasEnded) {
  Step(2);
  animator()->SetInteger("HandState", 1);
  Mark();
  Step(5);  // the transition starts at this frame's animator step
  EXPECT_EQ(events, (Events{"1 update:aniIdle@0", "2 enter:aniWave@0", "3 update:aniWave@0", "4 update:aniWave@0",
                            "5 exit:aniIdle@0", "5 update:aniWave@0"}));
}

TEST_F(StateWatcherTest, ATransitionToItselfOnlyExits) {
  Step(2);
  animator()->SetTrigger("Again");
  Mark();
  Step(5);
  EXPECT_EQ(events, (Events{"1 update:aniIdle@0", "2 update:aniIdle@0", "3 update:aniIdle@0", "4 update:aniIdle@0",
                            "5 exit:aniIdle@0", "5 update:aniIdle@0"}));
}

TEST_F(StateWatcherTest, AChangedDestinationIsEnteredAndTheFirstSourceExitsOnce) {
  Step(2);
  animator()->SetInteger("HandState", 1);
  Mark();
  Step(2);
  animator()->SetInteger("HandState", 2);  // the idle's own transition cuts in
  Step(6);
  EXPECT_EQ(events, (Events{"1 update:aniIdle@0", "2 enter:aniWave@0", "3 update:aniWave@0", "4 enter:aniPoint@0",
                            "5 update:aniPoint@0", "6 update:aniPoint@0", "7 exit:aniIdle@0", "7 update:aniPoint@0",
                            "8 update:aniPoint@0"}));
}

}  // namespace
}  // namespace characters_test
