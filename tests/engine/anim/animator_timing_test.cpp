// When the current state switches, frame by frame: transitions started by parameters,
// interrupted transitions, exit times, triggers, any-state transitions, cross-fades and
// plays, and parameters set before and after the animation phase.

#include <functional>

#include "anim_fixture.h"
#include "engine/math/float_text.h"

namespace eng::anim_test {
namespace {

// "A@<normalised time>/<length>", then " > B@<time> p<progress>" while in transition.
std::string Row(const Animator& a, int layer = 0) {
  AnimatorStateInfo cur = a.CurrentStateInfo(layer);
  std::string row = cur.name + "@" + FloatToText(cur.normalized_time) + "/" + FloatToText(cur.length);
  if (a.IsInTransition(layer)) {
    AnimatorStateInfo next = a.NextStateInfo(layer);
    row += " > " + next.name + "@" + FloatToText(next.normalized_time) + " p" +
           FloatToText(a.TransitionInfo(layer).normalized_time);
  }
  return row;
}

// Three states; Go leads A to B (which the source may interrupt), Turn leads A to C.
// Each transition lasts three steps of 1/64 s.
const char* kWalker = R"({
  "name": "Walker",
  "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Turn", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "A", "length": 1, "loop": true, "behaviours": [{"type": "Recording", "params": {"tag": "w"}}],
     "transitions": [
       {"to": "B", "conditions": [{"parameter": "Go", "mode": "if"}], "duration": 0.046875, "fixedDuration": true,
        "interruption": "source"},
       {"to": "C", "conditions": [{"parameter": "Turn", "mode": "if"}], "duration": 0.046875, "fixedDuration": true}]},
    {"name": "B", "length": 2, "loop": true, "behaviours": [{"type": "Recording", "params": {"tag": "w"}}]},
    {"name": "C", "length": 0.5, "behaviours": [{"type": "Recording", "params": {"tag": "w"}}]}]}]
})";

class AnimatorTiming : public AnimTest {};

TEST_F(AnimatorTiming, CurrentStaysTheSourceUntilTheTransitionCompletes) {
  Animator* a = MakeAnimator(kWalker);
  EXPECT_EQ(Row(*a), "A@0/1");  // before the first step: the default state at its start
  std::vector<std::string> rows;
  auto frame = [&](std::function<void()> before = {}) {
    if (before) before();
    Step();
    rows.push_back(Row(*a));
  };
  frame();
  frame([&] { a->SetTrigger("Go"); });
  frame();
  frame();
  frame();
  frame();
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "A@0/1",
                      "A@0.015625/1 > B@0 p0",                    // starts at the step that reads Go
                      "A@0.03125/1 > B@0.0078125 p0.33333334",    // the source's length still counts
                      "A@0.046875/1 > B@0.015625 p0.6666667",
                      "B@0.0234375/2",                            // three steps summed reach the duration
                      "B@0.03125/2",
                  }));
  EXPECT_EQ(calls.Joined(), "w.enter:A@0 w.enter:B@0 w.exit:A@0");
}

TEST_F(AnimatorTiming, AnInterruptionChangesOnlyTheDestination) {
  Animator* a = MakeAnimator(kWalker);
  std::vector<std::string> rows;
  Step();
  a->SetTrigger("Go");
  Step();
  rows.push_back(Row(*a));
  a->SetTrigger("Turn");
  for (int i = 0; i < 4; ++i) {
    Step();
    rows.push_back(Row(*a));
  }
  EXPECT_EQ(rows, (std::vector<std::string>{
                      "A@0.015625/1 > B@0 p0",
                      "A@0.03125/1 > C@0 p0",  // the interruption restarts the transition towards C
                      "A@0.046875/1 > C@0.03125 p0.33333334",
                      "A@0.0625/1 > C@0.0625 p0.6666667",
                      "C@0.09375/0.5",
                  }));
  // The left destination exits when it is dropped; the source exits only at completion.
  EXPECT_EQ(calls.Joined(), "w.enter:A@0 w.enter:B@0 w.exit:B@0 w.enter:C@0 w.exit:A@0");
}

TEST_F(AnimatorTiming, TheDestinationsTransitionsMayInterruptWhenAllowed) {
  Animator* a = MakeAnimator(R"({
    "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Turn", "type": "trigger"}],
    "layers": [{"name": "Base", "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "if"}],
                                     "duration": 0.046875, "fixedDuration": true, "interruption": "destination"}]},
      {"name": "B", "transitions": [{"to": "C", "conditions": [{"parameter": "Turn", "mode": "if"}],
                                     "duration": 0.03125, "fixedDuration": true}]},
      {"name": "C"}]}]})");
  Step();
  a->SetTrigger("Go");
  Step();
  a->SetTrigger("Turn");
  Step();
  EXPECT_EQ(Row(*a), "A@0.03125/1 > C@0 p0");  // B's way out cuts in; A is still what the layer leaves
  Step(2);
  EXPECT_EQ(Row(*a), "C@0.03125/1");
}

TEST_F(AnimatorTiming, ANonInterruptibleTransitionRunsToItsEnd) {
  Animator* a = MakeAnimator(kWalker);
  Step();
  a->SetTrigger("Turn");
  Step();
  a->SetTrigger("Go");  // A -> C may not be interrupted
  Step(2);
  EXPECT_EQ(Row(*a), "A@0.046875/1 > C@0.0625 p0.6666667");
  Step();
  EXPECT_EQ(Row(*a), "C@0.09375/0.5");
  // C has no transition on Go: the trigger waits, still set.
  EXPECT_TRUE(a->GetBool("Go"));
}

class ParameterSetter : public Component {
  ENG_COMPONENT(ParameterSetter, Component)
 public:
  std::function<void()> on_frame, after_frame;

 protected:
  void OnFrame() override {
    if (on_frame) on_frame();
  }
  void OnAfterFrame() override {
    if (after_frame) after_frame();
  }
};

TEST_F(AnimatorTiming, AParameterSetAfterTheAnimationPhaseIsReadAtTheNextFrame) {
  Animator* a = MakeAnimator(kWalker);
  auto* setter = a->GetObject().AddComponent<ParameterSetter>();
  Step();
  setter->on_frame = [&] { a->SetTrigger("Go"); };
  Step();
  EXPECT_TRUE(a->IsInTransition(0));  // set in the per-frame hooks: read in the same frame
  setter->on_frame = nullptr;
  Step(3);
  ASSERT_EQ(a->CurrentStateInfo(0).name, "B");

  Animator* late = MakeAnimator(kWalker, "Late");
  auto* late_setter = late->GetObject().AddComponent<ParameterSetter>();
  Step();
  late_setter->after_frame = [&] {
    late->SetTrigger("Go");
    late_setter->after_frame = nullptr;
  };
  Step();
  EXPECT_FALSE(late->IsInTransition(0));  // after the animation phase: waits for the next step
  Step();
  EXPECT_EQ(Row(*late), "A@0.03125/1 > B@0 p0");
}

const char* kExits = R"({
  "name": "Exits",
  "parameters": [{"name": "Ready", "type": "bool"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Once", "length": 0.25, "transitions": [{"to": "Loop", "exitTime": 1}]},
    {"name": "Loop", "length": 0.25, "loop": true,
     "transitions": [{"to": "Held", "exitTime": 0.5, "conditions": [{"parameter": "Ready", "mode": "if"}]}]},
    {"name": "Held", "length": 0.125}]}]
})";

TEST_F(AnimatorTiming, ExitTimesLeaveAtTheStepThatReachesThem) {
  Animator* a = MakeAnimator(kExits);
  Step(17);  // entered at the first step, then 16 steps of 0.0625: Once reaches 1 and leaves there
  EXPECT_EQ(Row(*a), "Loop@0/0.25");
  // A looping state with an exit time inside a pass leaves where a pass crosses it, and
  // only when the conditions hold there.
  Step(10);
  EXPECT_EQ(Row(*a), "Loop@0.625/0.25");
  a->SetBool("Ready", true);
  Step(9);  // 1.1875: past the end of the first pass, not yet at 1.5
  EXPECT_EQ(Row(*a), "Loop@1.1875/0.25");
  Step(5);  // crosses 1.5
  EXPECT_EQ(Row(*a), "Held@0/0.125");
  // A state that does not loop holds its end and its normalised time grows on.
  Step(16);
  EXPECT_EQ(Row(*a), "Held@2/0.125");
  EXPECT_FALSE(a->CurrentStateInfo(0).loop);
}

const char* kTriggers = R"({
  "name": "Triggers",
  "parameters": [{"name": "Go", "type": "trigger"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "A", "transitions": [{"to": "B", "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "B", "transitions": [{"to": "A", "conditions": [{"parameter": "Go", "mode": "if"}]}]}]},
    {"name": "Upper", "states": [
      {"name": "Rest", "transitions": [{"to": "Wave", "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Wave"}]}]
})";

TEST_F(AnimatorTiming, ATriggerFiresOneTransitionPerLayerOnce) {
  Animator* a = MakeAnimator(kTriggers);
  Step();
  a->SetTrigger("Go");
  EXPECT_TRUE(a->GetBool("Go"));
  Step();
  // Both layers read the trigger in that step; it is spent at its end.
  EXPECT_EQ(a->CurrentStateInfo(0).name, "B");
  EXPECT_EQ(a->CurrentStateInfo(1).name, "Wave");
  EXPECT_FALSE(a->GetBool("Go"));
  Step(5);
  EXPECT_EQ(a->CurrentStateInfo(0).name, "B");  // B -> A would need the trigger again
  a->SetTrigger("Go");
  a->ResetTrigger("Go");
  Step();
  EXPECT_EQ(a->CurrentStateInfo(0).name, "B");
  a->SetTrigger("Go");
  Step();
  EXPECT_EQ(a->CurrentStateInfo(0).name, "A");
}

const char* kAnyState = R"({
  "name": "Hits",
  "parameters": [{"name": "Hit", "type": "trigger"}, {"name": "Stun", "type": "trigger"}],
  "layers": [{"name": "Base", "states": [
    {"name": "Idle", "loop": true, "behaviours": [{"type": "Recording", "params": {"tag": "h"}}]},
    {"name": "Hit", "behaviours": [{"type": "Recording", "params": {"tag": "h"}}]},
    {"name": "Stun", "behaviours": [{"type": "Recording", "params": {"tag": "h"}}]}],
   "anyState": [
     {"to": "Hit", "conditions": [{"parameter": "Hit", "mode": "if"}], "duration": 0.03125, "fixedDuration": true,
      "canTransitionToSelf": false},
     {"to": "Stun", "conditions": [{"parameter": "Stun", "mode": "if"}]}]}]
})";

TEST_F(AnimatorTiming, AnyStateTransitionsLeaveEveryStateAndMayCutIntoTransitions) {
  Animator* a = MakeAnimator(kAnyState);
  Step();
  a->SetTrigger("Hit");
  Step();
  EXPECT_EQ(Row(*a), "Idle@0.015625/1 > Hit@0 p0");
  EXPECT_TRUE(a->TransitionInfo(0).any_state);
  a->SetTrigger("Hit");  // already heading to Hit: not restarted, and left set
  Step();
  EXPECT_EQ(Row(*a), "Idle@0.03125/1 > Hit@0.015625 p0.5");
  Step();
  EXPECT_EQ(Row(*a), "Hit@0.03125/1");
  Step();  // the waiting trigger may not lead Hit to itself
  EXPECT_EQ(Row(*a), "Hit@0.046875/1");
  EXPECT_TRUE(a->GetBool("Hit"));
  a->ResetTrigger("Hit");
  // Stun may lead its own state to itself: a new pass from 0, entered again.
  a->SetTrigger("Stun");
  Step();
  a->SetTrigger("Stun");
  Step();
  EXPECT_EQ(Row(*a), "Stun@0/1");
  EXPECT_EQ(calls.Joined(),
            "h.enter:Idle@0 h.enter:Hit@0 h.exit:Idle@0 h.enter:Stun@0 h.exit:Hit@0 h.enter:Stun@0 h.exit:Stun@0");
}

TEST_F(AnimatorTiming, CrossFadeAndPlayActAtTheNextStep) {
  Animator* a = MakeAnimator(kWalker);
  Step(4);
  a->CrossFade("B", 0.125f);  // an eighth of A's 1 s: eight steps
  EXPECT_EQ(Row(*a), "A@0.046875/1");
  Step();
  EXPECT_EQ(Row(*a), "A@0.0625/1 > B@0 p0");
  EXPECT_FLOAT_EQ(a->TransitionInfo(0).duration, 0.125f);
  Step(7);
  EXPECT_TRUE(a->IsInTransition(0));
  Step();
  EXPECT_EQ(Row(*a), "B@0.0625/2");

  a->CrossFadeInFixedTime("C", 0.03125f, -1, 0.5f);  // two steps, C from half-way
  Step();
  EXPECT_EQ(Row(*a), "B@0.0703125/2 > C@0.5 p0");
  Step(2);
  EXPECT_EQ(Row(*a), "C@0.5625/0.5");

  a->Play("A");  // not playing: from its start, at once
  Step();
  EXPECT_EQ(Row(*a), "A@0/1");
  Step(2);
  a->Play("A");  // already playing: goes on
  Step();
  EXPECT_EQ(Row(*a), "A@0.046875/1");
  a->Play("A", 0, 0.5f);  // from a given time: a restart
  Step();
  EXPECT_EQ(Row(*a), "A@0.5/1");
  EXPECT_EQ(calls.CountOf("w.enter:A@0"), 3u);  // the default, the play from the start, the restart
}

TEST_F(AnimatorTiming, APlayBeforeTheFirstStepReplacesTheDefaultState) {
  Animator* a = MakeAnimator(kWalker);
  a->Play("B");
  Step();
  EXPECT_EQ(Row(*a), "B@0/2");
  EXPECT_EQ(calls.Joined(), "w.enter:B@0");
}

TEST_F(AnimatorTiming, SpeedZeroPausesStatesAndTransitions) {
  Animator* a = MakeAnimator(kWalker);
  Step();
  a->SetTrigger("Go");
  Step();
  a->SetSpeed(0);
  Step(10);
  EXPECT_EQ(Row(*a), "A@0.015625/1 > B@0 p0");
  a->SetSpeed(1);
  Step(3);
  EXPECT_EQ(Row(*a), "B@0.0234375/2");
  a->SetSpeed(2);
  Step();
  EXPECT_EQ(Row(*a), "B@0.0390625/2");
  // Time scale 0 freezes the animation phase too.
  clock().SetTimeScale(0);
  Step(5);
  EXPECT_EQ(Row(*a), "B@0.0390625/2");
}

TEST_F(AnimatorTiming, UnknownNamesAreAcceptedSilently) {
  Animator* a = MakeAnimator(kWalker);
  Step();
  a->SetTrigger("Nope");
  a->SetInteger("Nope", 3);
  a->SetFloat("Nope", 1);
  a->SetBool("Nope", true);
  a->Play("Nowhere");
  a->CrossFade("Nowhere", 0.5f);
  EXPECT_EQ(a->GetInteger("Nope"), 0);
  EXPECT_FALSE(a->HasState(0, "Nowhere"));
  Step();
  EXPECT_EQ(Row(*a), "A@0.015625/1");
  EXPECT_EQ(log().Records().size(), 0u);
  // A known name of another kind is a fault in the caller and says so.
  a->SetInteger("Go", 1);
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "the parameter Go is a trigger"));
}

TEST_F(AnimatorTiming, StateInfoNamesAndHashes) {
  Animator* a = MakeAnimator(kWalker);
  Step();
  AnimatorStateInfo info = a->CurrentStateInfo(0);
  EXPECT_TRUE(info.IsName("A"));
  EXPECT_TRUE(info.IsName("Base.A"));
  EXPECT_FALSE(info.IsName("B"));
  EXPECT_EQ(info.short_name_hash, AnimatorHash("A"));
  EXPECT_EQ(info.full_path_hash, AnimatorHash("Base.A"));
  EXPECT_NE(info.short_name_hash, info.full_path_hash);
  EXPECT_FALSE(a->NextStateInfo(0).Valid());
  EXPECT_EQ(a->LayerCount(), 1);
  EXPECT_EQ(a->LayerName(0), "Base");
  EXPECT_FALSE(a->CurrentStateInfo(3).Valid());
  EXPECT_TRUE(log().Contains(LogLevel::Warning, "no layer 3"));
}

TEST_F(AnimatorTiming, ADisabledAnimatorHoldsItsState) {
  Animator* a = MakeAnimator(kWalker);
  Step(2);
  a->SetEnabled(false);
  a->SetTrigger("Go");
  Step(5);
  EXPECT_EQ(Row(*a), "A@0.015625/1");
  a->SetEnabled(true);
  Step();
  EXPECT_EQ(Row(*a), "A@0.03125/1 > B@0 p0");
  a->GetObject().SetActive(false);
  Step(3);
  EXPECT_EQ(Row(*a), "A@0.03125/1 > B@0 p0");
}

}  // namespace
}  // namespace eng::anim_test
