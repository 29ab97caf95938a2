// Clips and controllers read from content: what they hold, and faults that name the JSON
// pointer of the value at fault.

#include "anim_fixture.h"
#include "engine/anim/anim_assets.h"

namespace eng::anim_test {
namespace {

// Parses JSON text into clip and controller data, then checks what was read or the exact fault
// text. FromJson returns an empty result and fills the caller's error string on failure. Create
// turns good data into runtime assets, and a controller then gets its clips through BindClips or
// through the lookup given to its loader. The fault tests walk tables that pair an input with its
// expected message. The closing tests step animators with recording behaviours, whose callbacks
// land in the fixture's call log in the order they were made.
struct FaultCase {
  const char* json;
  const char* error;
};

TEST(ClipContent, ReadsCurvesEventsAndTheWrapMode) {
  std::string error;
  // The input is out of order on purpose: the first curve lists its key at 0.5 before the one at
  // 0, and the event at 0.75 stands before the one at 0.25. The checks below use the sorted
  // positions.
  auto clip = AnimationClipData::FromJson(nlohmann::json::parse(R"({
    "name": "Jump", "wrapMode": "pingpong",
    "curves": [
      {"path": "Body/Leg", "property": "localScale.y", "keys": [[0.5, 2], [0, 1, 0, "inf"]]},
      {"component": "Lamp", "property": "glow", "keys": [[0, 1]]},
      {"path": "Body", "material": 1, "property": "_Color.a", "keys": [[0, 1]]}],
    "events": [{"time": 0.75, "function": "Land", "object": "Body"}, {"time": 0.25, "function": "Lift", "float": 3}]
  })"), error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name, "Jump");
  EXPECT_EQ(clip->wrap_mode, WrapMode::PingPong);
  // The JSON gives no "length", so it is derived: the last key is at 0.5 and the last event at
  // 0.75, and the later of the two wins.
  EXPECT_FLOAT_EQ(clip->length, 0.75f);  // the latest key or event
  ASSERT_EQ(clip->curves.size(), 3u);
  EXPECT_EQ(clip->curves[0].target.Describe(), "Body/Leg localScale.y");
  EXPECT_EQ(clip->curves[0].curve.Keys().front().time, 0.0f);  // keys come sorted
  // The key at 0 has the value 1 and an out tangent of "inf", so the value holds at 1 until the
  // key at 0.5 is reached. Interpolation towards that key's 2 would give more than 1 at 0.4.
  EXPECT_FLOAT_EQ(clip->curves[0].curve.Evaluate(0.4f), 1.0f);  // a step
  // A curve without a "path" targets the object that plays the clip, described as "(self)".
  EXPECT_EQ(clip->curves[1].target.Describe(), "(self) Lamp.glow");
  EXPECT_EQ(clip->curves[2].target.Describe(), "Body material 1 _Color.a");
  ASSERT_EQ(clip->events.size(), 2u);
  EXPECT_EQ(clip->events[0].function, "Lift");  // sorted by time
  // std::get throws when the variant holds another type, so this checks that "float": 3 was stored
  // as a float although it is written as a whole number.
  EXPECT_EQ(std::get<float>(clip->events[0].argument), 3.0f);
  EXPECT_EQ(std::get<ClipObjectPath>(clip->events[1].argument).path, "Body");
}

TEST(ClipContent, FaultsNameTheValue) {
  // The part before the colon is the path to the value at fault, with "/" for the document itself.
  // A length of 0 that was written is blamed on "/length", but one that came out as 0 because no
  // member gave it is blamed on "/". Likewise "/curves/0/keys/1/0" is the time, element 0, of the
  // second key.
  const FaultCase cases[] = {
      {R"([])", "/: expected an object"},
      {R"({"length": 1, "wrapMode": "bounce"})", "/wrapMode: \"bounce\" is not a wrap mode (default, once, loop, pingpong, clampforever)"},
      {R"({"length": 1, "speed": 2})", "/speed: is not a known member"},
      {R"({"length": 0})", "/length: a clip needs a length above 0 (the clip \"\" has 0.000000)"},
      {R"({"curves": []})", "/: a clip needs a length above 0 (the clip \"\" has 0.000000)"},
      {R"({"length": 1, "curves": [{"property": "position.x", "keys": [[0, 1]]}]})",
       "/curves/0/property: \"position.x\" is not a transform channel"},
      {R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": []}]})",
       "/curves/0/keys: expected a non-empty array of keys"},
      {R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 1], [1]]}]})",
       "/curves/0/keys/1: expected [time, value] or [time, value, inTangent, outTangent]"},
      {R"({"length": 1, "curves": [{"property": "localPosition.x", "keys": [[0, 1], [0, 2]]}]})",
       "/curves/0/keys/1/0: two keys at the same time"},
      {R"({"length": 1, "curves": [{"property": "glow", "component": "Lamp", "material": 0, "keys": [[0, 1]]}]})",
       "/curves/0/material: a curve drives a component or a material, not both"},
      {R"({"length": 1, "events": [{"time": 0.5}]})", "/events/0/function: is missing"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "F", "text": "a", "int": 1}]})",
       "/events/0: an event carries one argument at most (text, float, int or object)"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "F", "int": 1.5}]})", "/events/0/int: expected a whole number"},
      {R"({"length": 1, "events": [{"time": 0.5, "function": "F"}, {"time": 2, "function": "G"}]})",
       "/events/1/time: the event G at 2.000000 lies outside the clip \"\" (0 to 1.000000)"},
  };
  // Each row must be well-formed JSON, since parse throws on a syntax error before FromJson is
  // reached. The fresh error string keeps one row's message from passing for the next one's.
  for (const FaultCase& c : cases) {
    std::string error;
    EXPECT_FALSE(AnimationClipData::FromJson(nlohmann::json::parse(c.json), error)) << c.json;
    EXPECT_EQ(error, c.error) << c.json;
  }
}

TEST(ControllerContent, ReadsLayersStatesAndTransitions) {
  std::string error;
  // Idle is the default although Walk is listed first, and its transition names Walk with the
  // layer in front. Names therefore have to be resolved to indices rather than taken from their
  // position.
  auto data = AnimatorControllerData::FromJson(nlohmann::json::parse(R"({
    "name": "Princess",
    "parameters": [{"name": "Dance", "type": "int", "default": -4}, {"name": "Show", "type": "bool", "default": true},
                   {"name": "Go", "type": "trigger"}, {"name": "Blend", "type": "float", "default": 0.5}],
    "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
        {"name": "Walk", "clip": "clips/walk", "speed": 2, "loop": true},
        {"name": "Idle", "length": 3,
         "transitions": [{"to": "Base Layer.Walk", "exitTime": 0.5, "duration": 0.2, "offset": 0.1,
                          "interruption": "destinationThenSource",
                          "conditions": [{"parameter": "Dance", "mode": "notEqual", "threshold": 0}]}]}],
      "anyState": [{"to": "Idle", "canTransitionToSelf": false, "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "Face", "weight": 0.5, "states": [{"name": "Smile"}]}]
  })"), error);
  ASSERT_TRUE(data) << error;
  ASSERT_EQ(data->layers.size(), 2u);
  const AnimatorLayerData& base = data->layers[0];
  // "Idle" is the second state in the list, hence index 1; a default that fell back to the first
  // state would give 0.
  EXPECT_EQ(base.default_state_index, 1);
  const TransitionData& t = base.states[1].transitions[0];
  EXPECT_EQ(t.destination_index, 0);  // "Layer.State" names a state too
  EXPECT_TRUE(t.has_exit_time);
  EXPECT_EQ(t.interruption, InterruptionSource::DestinationThenSource);
  // "Dance" is the first parameter, so the condition's name resolves to index 0.
  EXPECT_EQ(t.conditions[0].parameter_index, 0);
  EXPECT_FALSE(base.any_state_transitions[0].can_transition_to_self);
  EXPECT_EQ(data->parameters[0].default_int, -4);
  EXPECT_TRUE(data->parameters[1].default_bool);
  EXPECT_EQ(data->layers[1].weight, 0.5f);

  testing::EngineHarness h;
  auto controller = AnimatorController::Create(h.rt(), *data);
  // The clip's own name is "walk" while the state asks for "clips/walk". Binding goes by the path
  // handed to the lookup, not by the name of the clip it returns.
  auto walk = AnimationClip::Create(h.rt(), AnimationClipData{"walk", 0.8f, WrapMode::Default, {}, {}});
  // A null clip from the lookup makes the bind fail with a message naming state and path. The
  // failure is not final: the same controller binds on the next call, once the lookup finds the
  // clip.
  EXPECT_FALSE(controller->BindClips([](const std::string&) { return Ref<AnimationClip>(); }, error));
  EXPECT_EQ(error, "the state Base Layer.Walk names the clip \"clips/walk\", which was not found");
  // Walk is the one state here with a "clip"; Idle and Smile name none and do not make the bind
  // fail.
  EXPECT_TRUE(controller->BindClips([&](const std::string& path) { return path == "clips/walk" ? walk : nullptr; }, error));
  StateTiming walking = controller->Timing(0, 0);
  EXPECT_FLOAT_EQ(walking.clip_length, 0.8f);
  // The clip lasts 0.8 s and the state plays it at speed 2, so a pass takes 0.8 / 2 = 0.4 s.
  // clip_length above stays the unscaled value.
  EXPECT_FLOAT_EQ(walking.Length(), 0.4f);  // at speed 2
  EXPECT_TRUE(walking.loop);                // the state says so over the clip
  // Idle has no clip, so its own "length" of 3 is what counts, and with no "speed" given it is not
  // scaled.
  EXPECT_FLOAT_EQ(controller->Timing(0, 1).Length(), 3.0f);
}

TEST(ControllerContent, FaultsNameTheValue) {
  // A fragment without outer braces: the rows that use it supply the opening brace and a
  // "parameters" member before it, and the closing brace after it.
  const char* layer = R"("layers": [{"name": "L", "states": [{"name": "A"}, {"name": "B"}]}])";
  // Builds a whole controller around one transition from A, with B as a valid destination. What is
  // passed in is the part that varies, so the transition faults share the prefix
  // "/layers/0/states/0/transitions/0".
  auto with = [&](const std::string& parameters, const std::string& transition) {
    return "{\"parameters\": [" + parameters + "], \"layers\": [{\"name\": \"L\", \"states\": [{\"name\": \"A\", " +
           "\"transitions\": [" + transition + "]}, {\"name\": \"B\"}]}]}";
  };
  // One int and one trigger, so that rows can pair a condition with a parameter it does not fit:
  // "greater" on T, or a threshold of 1.5 on N.
  const std::string p = R"({"name": "N", "type": "int"}, {"name": "T", "type": "trigger"})";
  // The rows own their text as std::string because with() and the concatenations return
  // temporaries; the const char* members of FaultCase would dangle. Transition rows about another
  // fault carry an exit time or a condition, as a transition with neither is itself a fault.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"{}", "/layers: a controller needs a layer"},
      {R"({"layers": [{"name": "L", "states": []}]})", "/layers/0/states: a layer needs a state"},
      {R"({"layers": [{"name": "L", "defaultState": "C", "states": [{"name": "A"}]}]})",
       "/layers/0/defaultState: the layer has no state \"C\""},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}, {"name": "A"}]}]})",
       "/layers/0/states/1/name: two states of the layer are named \"A\""},
      {R"({"layers": [{"name": "L", "weight": 2, "states": [{"name": "A"}]}]})",
       "/layers/0/weight: a layer weight lies between 0 and 1"},
      {R"({"parameters": [{"name": "N", "type": "text"}], )" + std::string(layer) + "}",
       "/parameters/0/type: \"text\" is not one of float, int, bool, trigger"},
      {R"({"parameters": [{"name": "T", "type": "trigger", "default": true}], )" + std::string(layer) + "}",
       "/parameters/0/default: a trigger has no default"},
      {R"({"parameters": [{"name": "N", "type": "int"}, {"name": "N", "type": "bool"}], )" + std::string(layer) + "}",
       "/parameters/1/name: two parameters are named \"N\""},
      {with(p, R"({"to": "C", "exitTime": 1})"), "/layers/0/states/0/transitions/0/to: the layer \"L\" has no state \"C\""},
      {with(p, R"({"to": "B"})"), "/layers/0/states/0/transitions/0: a transition needs a condition or an exit time"},
      {with(p, R"({"to": "B", "conditions": [{"parameter": "X", "mode": "if"}]})"),
       "/layers/0/states/0/transitions/0/conditions/0/parameter: no parameter named \"X\""},
      {with(p, R"({"to": "B", "conditions": [{"parameter": "T", "mode": "greater"}]})"),
       "/layers/0/states/0/transitions/0/conditions/0/mode: \"greater\" does not fit the trigger parameter \"T\""},
      {with(p, R"({"to": "B", "conditions": [{"parameter": "N", "mode": "equals", "threshold": 1.5}]})"),
       "/layers/0/states/0/transitions/0/conditions/0/threshold: an int parameter's threshold is a whole number"},
      {with(p, R"({"to": "B", "exitTime": 1, "duration": -1})"),
       "/layers/0/states/0/transitions/0/duration: a duration is 0 or more"},
      {with(p, R"({"to": "B", "exitTime": 1, "interruption": "any"})"),
       "/layers/0/states/0/transitions/0/interruption: \"any\" is not one of none, source, destination, "
       "sourceThenDestination, destinationThenSource"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A"}], "anyState": [{"to": "A", "exitTime": 1}]}]})",
       "/layers/0/anyState/0/exitTime: an any-state transition has no exit time"},
      {R"({"layers": [{"name": "L", "states": [{"name": "A", "behaviours": [{"type": "X", "params": 3}]}]}]})",
       "/layers/0/states/0/behaviours/0/params: expected an object"},
  };
  for (const auto& [json, expected] : cases) {
    std::string error;
    EXPECT_FALSE(AnimatorControllerData::FromJson(nlohmann::json::parse(json), error)) << json;
    EXPECT_EQ(error, expected) << json;
  }
}

// Data filled in by code does not pass through FromJson, so Create has to check it as well. It has
// no error string to fill: it returns an empty reference and writes the fault to the log.
TEST(AssetContent, CodeMadeDataIsCheckedToo) {
  testing::EngineHarness h;
  // The event at 3 lies past the clip's length of 1.
  AnimationClipData clip{"bad", 1, WrapMode::Default, {}, {ClipEvent{3, "Late", {}}}};
  EXPECT_FALSE(AnimationClip::Create(h.rt(), clip));
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "AnimationClip: the event Late at 3.000000 lies outside the clip \"bad\""));
  // A default-made controller has no layers, which is the same fault that the JSON "{}" gives,
  // here with the asset type in front.
  AnimatorControllerData controller;
  controller.name = "empty";
  EXPECT_FALSE(AnimatorController::Create(h.rt(), controller));
  EXPECT_TRUE(h.log().Contains(LogLevel::Error, "AnimatorController: /layers: a controller needs a layer"));
}

TEST(AssetContent, LoadersMakeAssetsOrNameTheFault) {
  testing::EngineHarness h;
  std::string error;
  Ref<AnimationClip> walk = LoadAnimationClip(h.rt(), nlohmann::json::parse(R"({"name": "walk", "length": 2})"), error);
  ASSERT_TRUE(walk) << error;
  EXPECT_FALSE(LoadAnimationClip(h.rt(), nlohmann::json::parse(R"({"name": "x", "length": -2})"), error));
  EXPECT_EQ(error, "/length: a clip needs a length above 0 (the clip \"x\" has -2.000000)");
  const auto doc = nlohmann::json::parse(R"({"layers": [{"name": "Base", "states": [{"name": "Walk", "clip": "walk"}]}]})");
  // The lookup stands in for a resource cache: it maps the path in the state's "clip" to an asset
  // and returns an empty reference for other paths.
  ClipLookup lookup = [&](const std::string& path) { return path == "walk" ? walk : Ref<AnimationClip>(); };
  Ref<AnimatorController> c = LoadAnimatorController(h.rt(), doc, lookup, error);
  ASSERT_TRUE(c) << error;
  // Comparing pointers shows that the state plays the very clip the lookup returned.
  EXPECT_EQ(c->StateClip(0, 0), walk.Get());
  // The document is the one that loaded above, so this failure comes from binding the clip, not
  // from parsing. The error string still holds the earlier "/length" message, which the new one
  // has to replace for the exact comparison to pass.
  EXPECT_FALSE(LoadAnimatorController(h.rt(), doc, [](const std::string&) { return Ref<AnimationClip>(); }, error));
  EXPECT_EQ(error, "the state Base.Walk names the clip \"walk\", which was not found");
}

class Behaviours : public AnimTest {};

TEST_F(Behaviours, EachAnimatorHasItsOwnAndTheyHearEveryPlayingStep) {
  RecordingBehaviour::record_updates = true;
  // A and B share the tag "b" and the upper layer's T has "t", so the tag in the log tells the
  // layers apart and the state name tells A from B. The fade of 0.03125 s is exactly two steps of
  // 1/64 s.
  const char* json = R"({"parameters": [{"name": "Go", "type": "trigger"}], "layers": [
    {"name": "Base", "states": [
      {"name": "A", "behaviours": [{"type": "Recording", "params": {"tag": "b"}}],
       "transitions": [{"to": "B", "duration": 0.03125, "fixedDuration": true,
                        "conditions": [{"parameter": "Go", "mode": "if"}]}]},
      {"name": "B", "behaviours": [{"type": "Recording", "params": {"tag": "b"}}]}]},
    {"name": "Top", "states": [{"name": "T", "behaviours": [{"type": "Recording", "params": {"tag": "t"}}]}]}]})";
  Animator* a = MakeAnimator(json);
  Animator* other = MakeAnimator(json, "Other");
  EXPECT_NE(a->GetBehaviour<RecordingBehaviour>(), other->GetBehaviour<RecordingBehaviour>());
  // Both animators' behaviours write to the same log, so the second one is switched off to keep
  // its callbacks out of the expected text.
  other->SetEnabled(false);
  Step();
  a->SetTrigger("Go");
  Step(3);
  // The first line comes from the step before the trigger. The next three steps have the fade at
  // 0, at 1/64 of 2/64, and at its end: B enters, then both states update, then A exits and gets
  // no update in that step.
  EXPECT_EQ(calls.Joined(),
            "b.enter:A@0 t.enter:T@1 "
            "b.enter:B@0 b.update:A@0 t.update:T@1 "  // what starts comes first; the entering step gives no update
            "b.update:A@0 b.update:B@0 t.update:T@1 "
            "b.exit:A@0 b.update:B@0 t.update:T@1");
}

TEST_F(Behaviours, UnknownTypesAndBadSettingsAreErrors) {
  // The good behaviour stands last, after an unknown type and one that Configure rejects, so it is
  // there only if the two failures do not stop the rest from being made.
  Animator* a = MakeAnimator(R"({"name": "Odd", "layers": [{"name": "Base", "states": [{"name": "A", "behaviours": [
      {"type": "Missing"}, {"type": "Recording", "params": {"colour": 1}}, {"type": "Recording", "params": {"tag": "ok"}}]}]}]})");
  // The errors are in the log before any frame is stepped: behaviours are made and configured
  // during set-up, not when their state is entered.
  EXPECT_TRUE(log().Contains(LogLevel::Error,
                             "the state Base.A of the controller \"Odd\" has a behaviour of the unknown type Missing"));
  EXPECT_TRUE(log().Contains(LogLevel::Error, "the behaviour Recording: needs a text \"tag\""));
  Step();
  // The state still plays, and the rejected behaviour leaves no callback in the log.
  EXPECT_EQ(calls.Joined(), "ok.enter:A@0");
  EXPECT_NE(a->GetBehaviour<RecordingBehaviour>(), nullptr);
}

}  // namespace
}  // namespace eng::anim_test
