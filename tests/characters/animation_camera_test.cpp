// AnimationCamera: placement by height, distance and angle (clamped, eased, or behind the
// target), scripted moves with their ranges, curves, follow-ups and one completion, target
// presets, the random chain, and the moves as content.

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "characters/cameras/animation_camera.h"
#include "characters_fixture.h"
#include "engine/math/rotation.h"
#include "engine/math/vector.h"
#include "framework/timers/scheduler_action.h"

namespace characters_test {
namespace {

// Compares by component; the default tolerance absorbs the rounding left by rotations and
// normalised directions.
void ExpectNear(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Fills in only the name and duration, leaving every other field at its default. Tests then set
// just the ranges they are about.
AnimationOption Move(const std::string& name, float duration) {
  AnimationOption m;
  m.animationName = name;
  m.duration = duration;
  return m;
}

// Gives each test a camera with a target at the origin. Tests that need a camera without a target,
// or one built from content, use CharactersTest directly.
class CameraTest : public CharactersTest {
 protected:
  CameraTest() {
    target = rt().CreateObject("Target");
    rig = rt().CreateObject("Camera");
    camera = rig->AddComponent<AnimationCamera>();
    camera->Target = target;
  }
  eng::Vec3 Position() { return rig->GetTransform().Position(); }
  // The point the camera looks along, `d` in front of it.
  eng::Vec3 Looking(float d) { return Position() + rig->GetTransform().Forward() * d; }
  // Returns the texts logged at one level, in order. The camera logs a move's name at Info level
  // when the move starts, so InfoLines shows the sequence of moves that ran.
  std::vector<std::string> Lines(eng::LogLevel level) {
    std::vector<std::string> out;
    for (const auto& r : log().Records())
      if (r.level == level) out.push_back(r.text);
    return out;
  }
  std::vector<std::string> InfoLines() { return Lines(eng::LogLevel::Info); }

  eng::Object* target = nullptr;
  eng::Object* rig = nullptr;
  AnimationCamera* camera = nullptr;
};

TEST_F(CameraTest, TheDefaultsPlaceTheCameraAtMinusTwelveEightZeroLookingAtTheTarget) {
  camera->OpenSmooth = false;
  camera->Reach();
  ExpectNear(Position(), eng::Vec3(-12, 8, 0));
  // The camera is sqrt(144 + 64), about 14.42, away from the target, so the point that far along
  // its view must be the target itself.
  ExpectNear(Looking(std::sqrt(12.0f * 12 + 8 * 8)), eng::Vec3(0, 0, 0));

  // Eased: each frame covers frame time x SmoothFactor of the way.
  rig->GetTransform().SetPosition(eng::Vec3(0, 20, 0));
  camera->OpenSmooth = true;
  camera->SmoothFactor = 2;
  Step();
  // The share is 0.02 s x 2 = 0.04 of the remaining way, so the first frame goes from (0, 20, 0)
  // to (-0.48, 19.52, 0).
  ExpectNear(Position(), eng::Vec3(0, 20, 0) + (eng::Vec3(-12, 8, 0) - eng::Vec3(0, 20, 0)) * 0.04f);
  float before = eng::Distance(Position(), eng::Vec3(-12, 8, 0));
  for (int i = 0; i < 120; ++i) {
    Step();
    const float now = eng::Distance(Position(), eng::Vec3(-12, 8, 0));
    // Each frame must come strictly nearer, which rules out both overshooting and stalling. The
    // gap shrinks by a factor of 0.96 a frame, from about 17 to about 0.12 after all 121 frames,
    // well under the limit below.
    EXPECT_LT(now, before);
    before = now;
  }
  EXPECT_LT(before, 1.0f);
}

// Limits are applied when the camera is placed, not when a value is assigned, so a Step is needed
// before the clamped values can be read back. The angle is neither clamped nor wrapped into one
// turn.
TEST_F(CameraTest, HeightAndDistanceAreClampedAtThePlacementAndTheAngleNever) {
  camera->Height.Value = 15;
  camera->Distance.Value = -3;
  camera->Angle.Value = 400;
  Step();
  EXPECT_EQ(camera->Height.Value, 10.0f);
  EXPECT_EQ(camera->Distance.Value, 0.0f);
  EXPECT_EQ(camera->Angle.Value, 400.0f);
}

TEST_F(CameraTest, TheAngleTurnsTheCameraAboutTheVerticalAxis) {
  camera->OpenSmooth = false;
  const struct {
    float angle;
    eng::Vec3 at;
  } cases[] = {{180, {-12, 8, 0}}, {90, {0, 8, -12}}, {0, {12, 8, 0}}, {-90, {0, 8, 12}}};
  for (const auto& c : cases) {
    camera->Angle.Value = c.angle;
    camera->Reach();
    ExpectNear(Position(), c.at);
  }
}

TEST_F(CameraTest, WatchModeStandsBehindTheTargetWhateverTheAngle) {
  camera->OpenSmooth = false;
  camera->WatchMode = true;
  camera->Angle.Value = 33;
  target->GetTransform().SetPosition(eng::Vec3(1, 0, 2));
  camera->Reach();
  // The target stands at z = 2 and the distance is 12, so z = 2 - 12 = -10. The 33-degree angle
  // plays no part.
  ExpectNear(Position(), eng::Vec3(1, 8, -10));  // facing +z: behind, on the -z side
  target->GetTransform().SetEulerAngles(eng::Vec3(0, 90, 0));  // facing +x
  camera->Reach();
  ExpectNear(Position(), eng::Vec3(-11, 8, 2));
  // The look point follows the target's scale and offset too.
  camera->TargetOffset = eng::Vec3(0, 1, 0);
  target->GetTransform().SetLocalScale(eng::Vec3(2, 2, 2));
  camera->Reach();
  // The offset of 1 is scaled by 2, raising the look point to y = 2, and the height of 8 is
  // measured from there, giving 10.
  ExpectNear(Position(), eng::Vec3(-11, 10, 2));
}

TEST_F(CameraTest, AMovesRelativeEndsAddTheCurrentValueAtEachStart) {
  AnimationOption turn = Move("Turn", 0.5f);
  // The pair of flags says which ends are relative. Here the start is the current angle minus 30
  // and the end is a fixed 90, so from the default 180 the move runs from 150 down to 90.
  turn.useAngle = {true, false};
  turn.originAngle = {-30, 90};
  camera->animationList.List.push_back(turn);
  std::vector<float> angles;
  // The completion records -1 as a marker among the angles, which shows both that it ran and when.
  camera->DoAnimation("Turn", [&] { angles.push_back(-1); });
  EXPECT_EQ(camera->Angle.Value, 150.0f) << "placed at the start end at once";
  for (int i = 0; i < 40; ++i) {
    Step();
    angles.push_back(camera->Angle.Value);
  }
  // Minimum is the start of the move and Maximum its end, not the smaller and larger value: here
  // 150 comes before 90.
  EXPECT_EQ(camera->animationList.List[0].angle.Minimum, 150.0f);
  EXPECT_EQ(camera->animationList.List[0].angle.Maximum, 90.0f);
  ASSERT_NE(std::find(angles.begin(), angles.end(), -1.0f), angles.end()) << "the move completed";
  EXPECT_EQ(angles.front(), 150.0f);  // its first step, at s = 0
  // The entry just before the marker is the last angle read before completion. At 60 degrees over
  // 25 steps each step turns 2.4 degrees, so the tolerance of 3 allows for stopping one step short
  // of the end.
  const float last = *(std::find(angles.begin(), angles.end(), -1.0f) - 1);
  EXPECT_NEAR(last, 90.0f, 3.0f);
  EXPECT_EQ(std::count(angles.begin(), angles.end(), -1.0f), 1);

  // The second start works from the configured -30 and the new current angle, 90 - 30 = 60. The
  // 150 resolved by the first run must not be reused.
  camera->Angle.Value = 90;
  camera->DoAnimation("Turn");
  EXPECT_EQ(camera->Angle.Value, 60.0f);
  EXPECT_EQ(camera->animationList.List[0].angle.Maximum, 90.0f);
}

TEST_F(CameraTest, EitherEndOfEveryRangeMayBeRelative) {
  AnimationOption away = Move("Away", 0.2f);
  away.useDis = {false, true};
  away.originDistance = {4, 2};
  away.useHeight = {true, false};
  away.originHeight = {-1, 9};
  away.useOffset = {false, true};
  away.originOffset = {eng::Vec3(0, 1, 0), eng::Vec3(0, 0, 1)};
  camera->animationList.List = {away};
  camera->Distance.Value = 6;
  camera->Height.Value = 5;
  camera->TargetOffset = eng::Vec3(2, 0, 0);
  camera->DoAnimation("Away");
  const AnimationOption& run = camera->animationList.List[0];
  EXPECT_EQ(run.distance.Minimum, 4.0f);
  // Relative ends are resolved from the values held before the move places the camera at its
  // start: 6 + 2 = 8, not 4 + 2 = 6. The offset's end follows the same rule, (2, 0, 0) + (0, 0,
  // 1).
  EXPECT_EQ(run.distance.Maximum, 8.0f);
  EXPECT_EQ(run.height.Minimum, 4.0f);
  EXPECT_EQ(run.height.Maximum, 9.0f);
  EXPECT_EQ(run.offset.Minimum, eng::Vec3(0, 1, 0));
  EXPECT_EQ(run.offset.Maximum, eng::Vec3(2, 0, 1));
  EXPECT_EQ(camera->Distance.Value, 4.0f);
  EXPECT_EQ(camera->TargetOffset, eng::Vec3(0, 1, 0));

  AnimationOption back = Move("Back", 0.2f);
  back.useOffset = {true, false};
  back.originOffset = {eng::Vec3(0, 1, 0), eng::Vec3(0, 0, 1)};
  camera->animationList.List = {back};
  camera->TargetOffset = eng::Vec3(2, 0, 0);
  camera->DoAnimation("Back");
  // Covers the mirrored case, where only the start is relative: (2, 0, 0) + (0, 1, 0), with the
  // end taken as given.
  EXPECT_EQ(camera->animationList.List[0].offset.Minimum, eng::Vec3(2, 1, 0));
  EXPECT_EQ(camera->animationList.List[0].offset.Maximum, eng::Vec3(0, 0, 1));
}

TEST_F(CameraTest, AChainWhoseListIsEmptiedMeanwhileStillCompletesOnce) {
  AnimationOption start = Move("Start", 0.1f);
  FAnimationOption next;
  next.animationName = "Next";
  next.duration = 0.1f;
  start.subList = {next};
  camera->animationList.List = {start};
  int done = 0;
  camera->DoAnimation("Start", [&] { ++done; });
  Step(2);
  // The list is emptied two steps into a five-step move, while its follow-up is still to come. A
  // running chain must not depend on its list entry still being there, and the completion is still
  // owed exactly once.
  camera->animationList.List.clear();
  Step(30);
  EXPECT_EQ(done, 1);
}

TEST_F(CameraTest, ACurveMapsTheMovesTimeAndNoKeysMeansLinear) {
  AnimationOption linear = Move("Linear", 1.0f);
  // The range from 2 to 12 makes the expected values easy to read: halfway is 2 + 10 x 0.5 = 7 on
  // the linear move, and 2 + 10 x 0.9 = 11 where the curve maps 0.5 to 0.9.
  linear.originDistance = {2, 12};
  AnimationOption eased = linear;
  eased.animationName = "Eased";
  eased.curve = eng::Curve({{0, 0}, {0.5f, 0.9f}, {1, 1}});
  camera->animationList.List = {linear, eased};
  camera->OpenSmooth = false;

  camera->DoAnimation("Linear");
  Step(26);  // s = 0.5 at the 26th step (its first step runs at s = 0)
  EXPECT_NEAR(camera->Distance.Value, 7.0f, 0.01f);
  camera->DoAnimation("Eased");
  Step(26);
  EXPECT_NEAR(camera->Distance.Value, 2 + 10 * 0.9f, 0.01f);
}

TEST_F(CameraTest, AChainRunsTheMoveThenItsFollowUpsThenCompletesOnce) {
  AnimationOption start = Move("DanceStart", 0.2f);
  FAnimationOption first;
  first.animationName = "Closer";
  first.duration = 0.2f;
  FAnimationOption second = first;
  second.animationName = "Rise";
  start.subList = {first, second};
  camera->animationList.List = {start};
  int done = 0;
  log().Clear();
  camera->DoAnimation("DanceStart", [&] {
    ++done;
    // Checking the log inside the callback proves that the completion comes after the last
    // follow-up has started, not just after the first move.
    EXPECT_EQ(InfoLines(), (std::vector<std::string>{"DanceStart", "Closer", "Rise"}));
  });
  Step(60);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(InfoLines(), (std::vector<std::string>{"DanceStart", "Closer", "Rise"}));
}

TEST_F(CameraTest, ALaterMoveDropsTheEarlierCompletionAndAMissingOneCompletesAtOnce) {
  camera->animationList.List = {Move("A", 0.5f), Move("B", 0.5f)};
  std::vector<std::string> done;
  camera->DoAnimation("A", [&] { done.push_back("A"); });
  // Five steps are 0.1 s of a 0.5 s move, so A is still running when B replaces it and its
  // callback must be dropped.
  Step(5);
  camera->DoAnimation("B", [&] { done.push_back("B"); });
  Step(60);
  EXPECT_EQ(done, std::vector<std::string>{"B"});

  bool completed = false;
  log().Clear();
  // A name that isn't in the list still completes, synchronously, so a caller waiting on the
  // callback isn't left hanging. The error is the only sign that nothing was played.
  camera->DoAnimation("Nope", [&] { completed = true; });
  EXPECT_TRUE(completed) << "before the call returns";
  EXPECT_EQ(Lines(eng::LogLevel::Error), std::vector<std::string>{"NO ANIMATIONNope"});
}

TEST_F(CameraTest, PausingTheObjectsTimersFreezesTheMove) {
  AnimationOption far = Move("Far", 1.0f);
  far.originDistance = {2, 12};
  camera->animationList.List = {far};
  bool done = false;
  camera->DoAnimation("Far", [&] { done = true; });
  // The move needs about 50 steps. It is paused after 20, and the 100 steps spent paused must not
  // count towards it; the 40 after the resume are enough to finish.
  Step(20);
  SchedulerAction::pauseAllAction(rig);
  const float frozen = camera->Distance.Value;
  Step(100);
  EXPECT_EQ(camera->Distance.Value, frozen);
  EXPECT_FALSE(done);
  SchedulerAction::resumeAllAction(rig);
  Step(40);
  EXPECT_TRUE(done);
}

// A preset applies its values at once, with no duration. Each usingOrigin flag decides whether its
// value is added to the current one or replaces it.
TEST_F(CameraTest, PresetsSetOrShiftTheValuesAndReportWhatIsMissing) {
  AnimationTargetOption closer;
  closer.animationName = "Closer";
  closer.usingOriginDistance = true;
  closer.distance = 2;
  closer.angle = 45;
  closer.target = rig;  // any object
  closer.openSmooth = true;
  camera->animationTargetList.List = {closer};
  camera->Distance.Value = 5;
  // Each call adds 2 to the distance, 5 + 3 x 2 = 11, because its flag is set. The angle has no
  // flag, so repeating the preset leaves it at 45.
  for (int i = 0; i < 3; ++i) camera->DoAnimationTarget("Closer");
  EXPECT_EQ(camera->Distance.Value, 11.0f);
  EXPECT_EQ(camera->Angle.Value, 45.0f) << "without its flag the value replaces";
  EXPECT_EQ(camera->Target.Get(), rig);
  camera->Target = target;
  for (int i = 0; i < 2; ++i) camera->DoAnimationTarget("Closer");
  // Two more calls give 15, past the limit of 12. Presets don't clamp; the placement in the next
  // Step does.
  EXPECT_EQ(camera->Distance.Value, 15.0f);
  Step();
  EXPECT_EQ(camera->Distance.Value, 12.0f) << "clamped at the next placement";

  AnimationTargetOption turn;
  turn.animationName = "Turn";
  // With its flag set, a value the preset doesn't assign shifts nothing: the distance is still 12
  // in the last check of this test, while the angle goes from 45 to 75.
  turn.usingOriginAngle = turn.usingOriginDistance = turn.usingOriginHeight = turn.usingOriginOffset = true;
  turn.angle = 30;
  turn.target = target;
  camera->animationTargetList.List.push_back(turn);
  camera->DoAnimationTarget("Turn");
  EXPECT_EQ(camera->Angle.Value, 75.0f) << "with its flag the angle turns on from where it was";

  log().Clear();
  camera->DoAnimationTarget("Gone");
  EXPECT_EQ(Lines(eng::LogLevel::Error), std::vector<std::string>{"NO ANIMATION"}) << "a preset's error has no name";
  EXPECT_EQ(camera->Distance.Value, 12.0f);
}

TEST_F(CameraTest, RandomMovesChainWithoutEndAndStopOnAListTheyCannotPlay) {
  camera->animationList.List = {Move("Sway", 0.1f)};
  auto used = std::make_shared<std::set<int>>();
  camera->RandomAni(used);
  // Clearing the log here drops the entry for the first move, so only moves that the chain started
  // by itself are counted. Forty steps are 0.8 s, ample for four moves of 0.1 s.
  log().Clear();
  Step(40);
  const std::vector<std::string> started = InfoLines();
  EXPECT_GE(std::count(started.begin(), started.end(), std::string("Sway")), 4) << "one move after the other";

  // An entry with no move of its name would complete at once and pick again from inside its
  // own completion: the chain stops instead.
  auto strangers = std::make_shared<std::vector<AnimationOption>>(std::vector<AnimationOption>{Move("Ghost", 1)});
  // The second argument replaces the camera's own list as the source of choices, but the chosen
  // move is still looked up by name among the camera's moves, where Ghost doesn't exist.
  camera->RandomAni(used, strangers);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "has no move \"Ghost\"; the random moves stop"));

  camera->animationList.List.clear();
  camera->RandomAni(nullptr);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "AnimationCamera.RandomAni: Camera has no moves to choose from"));
}

TEST_F(CameraTest, MoveCameraTweensToTheDestinationAndCallsBackOnce) {
  eng::Object* spot = rt().CreateObject("Spot");
  spot->GetTransform().SetPosition(eng::Vec3(3, 4, 5));
  spot->GetTransform().SetEulerAngles(eng::Vec3(0, 90, 0));
  camera->OpenSmooth = false;
  int dropped = 0;
  // The first destination is the camera's own object, so this move changes nothing visible; it is
  // only there to be interrupted after 0.1 s of its 0.5 s.
  camera->MoveCamera(rig, 0.5f, [&] { ++dropped; });
  Step(5);
  int done = 0;
  camera->MoveCamera(spot, 0.5f, [&] { ++done; });
  Step(30);
  EXPECT_EQ(dropped, 0) << "a move cut short by the next one does not call back";
  EXPECT_EQ(done, 1);
  ExpectNear(Position(), eng::Vec3(3, 4, 5));
  // A yaw of 90 degrees turns forward from +z to +x, showing that the move takes over the
  // destination's rotation as well as its position.
  ExpectNear(rig->GetTransform().Forward(), eng::Vec3(1, 0, 0));
}

// Neither the per-frame update nor a direct call to Reach may move a camera that has no target.
TEST_F(CharactersTest, ACameraWithoutATargetSaysSoAndStaysPut) {
  eng::Object* rig = rt().CreateObject("Camera");
  rig->GetTransform().SetPosition(eng::Vec3(1, 2, 3));
  rig->AddComponent<AnimationCamera>();
  Step(3);
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "target null"));
  EXPECT_EQ(rig->GetTransform().Position(), eng::Vec3(1, 2, 3));
  rig->GetComponent<AnimationCamera>()->Reach();
  EXPECT_EQ(rig->GetTransform().Position(), eng::Vec3(1, 2, 3));
}

// Loads a prefab to check that moves, presets, curves, flags and references to other objects in
// the rig all survive being written as content, then plays one of the loaded chains.
TEST_F(CharactersTest, MovesAndPresetsAreContent) {
  eng::Object* rig = eng::Instantiate(rt(), "Props/DanceRig");
  ASSERT_TRUE(rig);
  auto* camera = rig->FindDescendant("Camera")->GetComponent<AnimationCamera>();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->Target.Get(), rig->FindDescendant("Princess"));
  ASSERT_EQ(camera->animationList.List.size(), 2u);
  const AnimationOption& start = camera->animationList.List[0];
  EXPECT_EQ(start.curve.KeyCount(), 3u);
  EXPECT_FLOAT_EQ(start.curve.Evaluate(0.5f), 0.8f);
  ASSERT_EQ(start.subList.size(), 2u);
  EXPECT_TRUE(start.subList[0].useDis.Maximum);
  EXPECT_EQ(start.uEvent.Persistent().size(), 1u);
  EXPECT_EQ(camera->animationList.List[1].target.Get(), rig->FindDescendant("Prince"));
  ASSERT_EQ(camera->animationTargetList.List.size(), 2u);
  EXPECT_TRUE(camera->animationTargetList.List[1].watchMode);
  // The prefab's own limit of 6 replaces the default of 10 seen in the clamping test.
  EXPECT_EQ(camera->Height.Maximum, 6.0f);

  // DanceStart runs 90 to 180 degrees, 8 to 4 units away, then its follow-ups.
  int done = 0;
  camera->DoAnimation("DanceStart", [&] { ++done; });
  EXPECT_EQ(camera->Angle.Value, 90.0f);
  EXPECT_EQ(camera->Distance.Value, 8.0f);
  Step(200);
  EXPECT_EQ(done, 1);
  EXPECT_NEAR(camera->Height.Value, 5.0f, 0.2f) << "Rise ends 5 high";
  // DanceStart ends 4 units away and Closer's end is relative, so the distance comes to 4 - 2 = 2.
  EXPECT_LT(camera->Distance.Value, 3.0f) << "Closer brought it 2 nearer";

  // A misspelt member name makes the whole instantiation fail with null and an error naming the
  // member, so a typo in content can't pass as a silent default.
  EXPECT_FALSE(eng::Instantiate(rt(), "Props/BadRig"));
  EXPECT_TRUE(log().Contains(eng::LogLevel::Error, "unknown member \"animationNme\""));
}

}  // namespace
}  // namespace characters_test
