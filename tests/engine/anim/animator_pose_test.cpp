// What an animator's clips do to the object tree: partial transform channels, defaults
// where no state drives a property, blends across a transition and across layers,
// component and material floats, and targets that are not there.

#include <map>
#include <vector>

#include "anim_fixture.h"

namespace eng::anim_test {
namespace {

// Gives the clips a component to drive. The glow field is a float and can be bound, and its
// starting 0.25 is the default that blends and restores are measured against. The count field is
// registered too but is an int, so a curve aimed at it must be turned down by kind and not by
// name.
class Lamp : public Component {
  ENG_COMPONENT(Lamp, Component)
 public:
  float glow = 0.25f;
  int count = 0;
  static void Describe(TypeBuilder<Lamp>& b) { b.Field("glow", &Lamp::glow).Field("count", &Lamp::count); }
};

// Stands in for the renderer's materials with a map from object, material index and property to a
// value. The one entry it starts with is the only property that exists, with 1 as its default.
class FakeMaterials : public MaterialFloatAccess {
 public:
  std::map<std::string, float> values = {{"Body/0/_Color.a", 1.0f}};
  // Returning false for an absent key is how a property is reported as missing; the "Arm material
  // 2 _Tint" warning below depends on it.
  bool GetFloat(Object& o, int material, const std::string& property, float& out) override {
    auto it = values.find(Key(o, material, property));
    if (it == values.end()) return false;
    out = it->second;
    return true;
  }
  // Creates the entry when the key is absent, so a write to an unknown property would make later
  // reads of it succeed.
  bool SetFloat(Object& o, int material, const std::string& property, float value) override {
    values[Key(o, material, property)] = value;
    return true;
  }

 private:
  // Uses the object's name and not its path, so two objects of the same name would share their
  // values. The tests spell the result out, as in "Body/0/_Color.a".
  static std::string Key(Object& o, int m, const std::string& p) { return o.GetName() + "/" + std::to_string(m) + "/" + p; }
};

// Slide comes first and is therefore the state the base layer starts in. Still has no clip, so
// entering it leaves the base layer driving nothing. Upper drives none of the properties the base
// clips drive, so its half weight blends against the defaults alone.
const char* kPoses = R"({
  "name": "Poses",
  "parameters": [{"name": "Side", "type": "int"}],
  "layers": [
    {"name": "Base", "states": [
      {"name": "Slide", "clip": "slide"},
      {"name": "Left", "clip": "left",
       "transitions": [{"to": "Right", "conditions": [{"parameter": "Side", "mode": "equals", "threshold": 1}],
                        "duration": 0.25, "fixedDuration": true}]},
      {"name": "Right", "clip": "right"},
      {"name": "Still"}]},
    {"name": "Upper", "weight": 0.5, "states": [{"name": "Raise", "clip": "raise"}]}]
})";

class AnimatorPose : public AnimTest {
 protected:
  AnimatorPose() {
    // Both curves are straight lines: the slopes match the rise between the keys, 1 per second for
    // x and 90 degrees per second for the angle. Values at a given step can therefore be worked
    // out by hand.
    clips["slide"] = ClipFromJson(rt(), R"({"name": "slide", "length": 1, "wrapMode": "loop", "curves": [
        {"path": "Arm", "property": "localPosition.x", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
        {"path": "Arm", "property": "localEulerAngles.y", "keys": [[0, 0, 90, 90], [1, 90, 90, 90]]}]})");
    // A single key holds its value for the whole clip, so in a blend of left and right only the
    // transition's progress changes x.
    clips["left"] = ClipFromJson(rt(), R"({"name": "left", "length": 1, "curves": [
        {"path": "Arm", "property": "localPosition.x", "keys": [[0, -1]]}]})");
    clips["right"] = ClipFromJson(rt(), R"({"name": "right", "length": 1, "curves": [
        {"path": "Arm", "property": "localPosition.x", "keys": [[0, 1]]}]})");
    clips["raise"] = ClipFromJson(rt(), R"({"name": "raise", "length": 1, "curves": [
        {"path": "Arm", "property": "localPosition.y", "keys": [[0, 10]]},
        {"component": "Lamp", "property": "glow", "keys": [[0, 0, 1, 1], [1, 1, 1, 1]]},
        {"path": "Body", "material": 0, "property": "_Color.a", "keys": [[0, 0]]}]})");
    rt().Types().Add<Lamp>();
    rt().Service<AnimationSystem>().SetMaterialAccess(&materials);
    hero = rt().CreateObject("Hero");
    arm = rt().CreateObject("Arm", hero);
    rt().CreateObject("Body", hero);
    lamp = hero->AddComponent<Lamp>();
    // Placed before the animator exists, so (3, 2, 7) becomes the default the tests expect back.
    // Each component differs, which shows up a mixed-up channel.
    arm->GetTransform().SetLocalPosition(Vec3(3, 2, 7));
    controller = ControllerFromJson(rt(), kPoses);
    std::string error;
    EXPECT_TRUE(controller->BindClips([&](const std::string& path) { return clips[path]; }, error)) << error;
    animator = hero->AddComponent<Animator>();
    animator->SetController(controller);
  }
  Vec3 ArmPosition() const { return arm->GetTransform().LocalPosition(); }

  FakeMaterials materials;
  std::map<std::string, Ref<AnimationClip>> clips;
  Ref<AnimatorController> controller;
  Object* hero;
  Object* arm;
  Lamp* lamp;
  Animator* animator;
};

TEST_F(AnimatorPose, CurvesDriveTheirChannelsOnly) {
  animator->SetLayerWeight(1, 0);
  EXPECT_EQ(animator->CurrentClipCount(0), 1);  // known before the first step
  Step(1 + 16);  // a quarter of the way
  EXPECT_FLOAT_EQ(ArmPosition().x, 0.25f);
  EXPECT_FLOAT_EQ(ArmPosition().z, 7.0f);  // no curve on z: left alone
  EXPECT_NEAR(arm->GetTransform().LocalEulerAngles().y, 22.5f, 1e-3f);
  Step(64);  // looping: a pass later, the same place
  EXPECT_NEAR(ArmPosition().x, 0.25f, 1e-5f);
  EXPECT_EQ(animator->CurrentClipCount(0), 1);
}

// Angles written over a turned object: the channels written take their values, the others
// (not driven, or driven but not written this time) keep the object's own.
TEST_F(AnimTest, EulerChannelsWriteTheirsAndKeepTheRest) {
  // Works on the bindings directly, without an animator. An empty flag list means that all bound
  // channels are written; otherwise the flags run parallel to the axes. With axes 0, 1, 2 and
  // flags 1, 0, 1 the result is (40, 20, 70): y keeps its own 20.
  Object* arm = rt().CreateObject("Arm");
  const Vec3 own(10, 20, 30), driven(40, 55, 70);
  struct Case { std::vector<int> axes; std::vector<char> written; } cases[] = {
      {{1}, {}}, {{0, 2}, {}}, {{0, 1, 2}, {}}, {{0, 1, 2}, {1, 0, 1}}, {{0, 1, 2}, {0, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.axes.size() << " axes, " << c.written.size() << " flags");
    arm->GetTransform().SetLocalEulerAngles(own);
    PropertyBindings bindings;
    std::vector<float> values;
    for (int axis : c.axes) {
      CurveTarget target;
      // Counts on the three Euler channels following one another in the enum, x first.
      target.channel = static_cast<TransformChannel>(static_cast<int>(TransformChannel::EulerX) + axis);
      bindings.Add(target);
      // Values are matched to targets by position, so each is pushed in the same order as its
      // target is added.
      values.push_back(driven[axis]);
    }
    bindings.Resolve(*arm, nullptr, "test");
    bindings.Write(values, c.written);
    Vec3 want = own;
    for (std::size_t k = 0; k < c.axes.size(); ++k)
      if (c.written.empty() || c.written[k]) want[c.axes[k]] = driven[c.axes[k]];
    const Vec3 got = arm->GetTransform().LocalEulerAngles();
    for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(got[axis], want[axis], 1e-3f) << "axis " << axis;
  }
}

TEST_F(AnimatorPose, AStateThatDoesNotDriveAPropertyLeavesItAtItsDefault) {
  animator->SetLayerWeight(1, 0);
  // Moves x to 19/64, well away from 3, so that the return to the default can be seen.
  Step(20);
  animator->Play("Still");
  Step();
  EXPECT_FLOAT_EQ(ArmPosition().x, 3.0f);  // the value before the animator drove it
  EXPECT_EQ(animator->CurrentClipCount(0), 0);
}

TEST_F(AnimatorPose, ATransitionBlendsSourceAndDestination) {
  animator->SetLayerWeight(1, 0);
  animator->Play("Left");
  Step();
  EXPECT_FLOAT_EQ(ArmPosition().x, -1.0f);
  animator->SetInteger("Side", 1);
  Step();  // starts: progress 0
  EXPECT_FLOAT_EQ(ArmPosition().x, -1.0f);
  // Eight steps of 1/64 s are 0.125 s, so progress is 0.5 and x is halfway between -1 and 1.
  Step(8);  // half of 0.25 s
  EXPECT_FLOAT_EQ(ArmPosition().x, 0.0f);
  Step(8);
  EXPECT_FLOAT_EQ(ArmPosition().x, 1.0f);
  EXPECT_FALSE(animator->IsInTransition(0));
}

TEST_F(AnimatorPose, AnUpperLayerOverridesByItsWeight) {
  // The first step enters the states at time 0 and the next 32 bring the clips to 0.5 s. For y
  // that gives 2 + (10 - 2) * 0.5 = 6.
  Step(1 + 32);
  // The base layer leaves y alone: the upper layer moves it half-way from its default.
  EXPECT_FLOAT_EQ(ArmPosition().y, 6.0f);
  EXPECT_FLOAT_EQ(lamp->glow, 0.375f);  // half-way from the default 0.25 to the curve's 0.5
  EXPECT_FLOAT_EQ(materials.values["Body/0/_Color.a"], 0.5f);
  animator->SetLayerWeight(1, 1);
  Step();
  EXPECT_FLOAT_EQ(ArmPosition().y, 10.0f);
  animator->SetLayerWeight(0, 0.1f);  // the base layer always weighs 1
  EXPECT_FLOAT_EQ(animator->LayerWeight(0), 1.0f);
}

TEST_F(AnimatorPose, ANewControllerGivesThePropertiesBack) {
  Step(10);
  ASSERT_NE(ArmPosition().y, 2.0f);
  // The defaults must be back as soon as this call returns; the checks on them come before the
  // next step.
  animator->SetController({});
  EXPECT_EQ(ArmPosition(), Vec3(3, 2, 7));
  EXPECT_FLOAT_EQ(lamp->glow, 0.25f);
  EXPECT_FLOAT_EQ(materials.values["Body/0/_Color.a"], 1.0f);
  Step();
  EXPECT_EQ(animator->LayerCount(), 0);
  EXPECT_FALSE(animator->CurrentStateInfo(0).Valid());
}

TEST_F(AnimatorPose, MissingTargetsAreNamedOnceAndSkipped) {
  // The first five curves each fail for a different reason, and the last is valid, to show that a
  // bad curve does not stop its neighbours.
  auto clip = ClipFromJson(rt(), R"({"name": "broken", "length": 1, "curves": [
      {"path": "Nope", "property": "localScale.x", "keys": [[0, 2]]},
      {"component": "Lamp", "property": "count", "keys": [[0, 2]]},
      {"component": "Lamp", "property": "dim", "keys": [[0, 2]]},
      {"path": "Arm", "component": "Lamp", "property": "glow", "keys": [[0, 2]]},
      {"path": "Arm", "material": 2, "property": "_Tint", "keys": [[0, 2]]},
      {"path": "Arm", "property": "localScale.x", "keys": [[0, 2]]}]})");
  auto c = ControllerFromJson(rt(), R"({"layers": [{"name": "Base", "states": [{"name": "S"}]}]})");
  c->SetStateClip(0, 0, clip);
  animator->SetController(c);
  Step(3);
  EXPECT_EQ(arm->GetTransform().LocalScale().x, 2.0f);  // the one that is there still plays
  // Three steps were run, so a warning repeated at each step would give more than five.
  EXPECT_EQ(log().Count(LogLevel::Warning), 5u);
  EXPECT_TRUE(log().Contains("Nope localScale.x is not there (no object at that path)"));
  EXPECT_TRUE(log().Contains("Lamp.count is not there (Lamp.count is not a float)"));
  EXPECT_TRUE(log().Contains("Lamp.dim is not there (Lamp has no field dim)"));
  EXPECT_TRUE(log().Contains("Arm Lamp.glow is not there (the object has no Lamp)"));
  EXPECT_TRUE(log().Contains("Arm material 2 _Tint is not there (the object has no such material property)"));
}

TEST_F(AnimatorPose, ADestroyedClipOrControllerStopsDrivingWithoutFault) {
  Step(5);
  // The controller still refers to the clip here. The state then counts as having no clip, while
  // the layer itself stays until the controller goes too.
  rt().DestroyImmediate(clips["slide"].Get());
  Step(5);
  EXPECT_EQ(animator->CurrentClipCount(0), 0);
  rt().DestroyImmediate(controller.Get());
  Step(5);
  EXPECT_EQ(animator->LayerCount(), 0);
  EXPECT_EQ(log().Count(LogLevel::Error), 0u);
}

}  // namespace
}  // namespace eng::anim_test
