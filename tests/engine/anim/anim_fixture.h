/*
 * Builds animation assets from JSON text and records what the animation code calls back. The
 * AnimTest constructor registers the component types and the "Recording" behaviour first, so that
 * a controller made by MakeAnimator can name it. Behaviours write to the fixture's log through a
 * static pointer, while an EventReceiver needs its own log pointer set by the test. Step then
 * advances the frames that produce the callbacks.
 */
#pragma once
// Helpers for the animation tests: clips and controllers from JSON text, a receiver of
// clip events, a behaviour that records its callbacks, and a fixture stepping frames of
// 1/64 s (exact in binary, so normalised times read exactly).

#include <gtest/gtest.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"
#include "engine/testing/engine_test.h"

namespace eng::anim_test {

inline constexpr float kStep = 1.0f / 64.0f;

// A field context for plain values.
class PlainFields final : public FieldContext {
 public:
  // The callback is dropped without being called, so a field that refers to an object is not
  // resolved through this context.
  void DeferObject(const std::string&, std::function<void(Object*)>) override {}
};

inline Ref<AnimationClip> ClipFromJson(Runtime& rt, const std::string& text) {
  std::string error;
  auto data = AnimationClipData::FromJson(nlohmann::json::parse(text), error);
  // EXPECT rather than ASSERT, because gtest's ASSERT macros need a function returning void. A bad
  // text marks the test as failed and the caller gets an empty reference.
  EXPECT_TRUE(data) << error;
  return data ? AnimationClip::Create(rt, std::move(*data)) : Ref<AnimationClip>();
}

inline Ref<AnimatorController> ControllerFromJson(Runtime& rt, const std::string& text) {
  std::string error;
  auto data = AnimatorControllerData::FromJson(nlohmann::json::parse(text), error);
  EXPECT_TRUE(data) << error;
  return data ? AnimatorController::Create(rt, std::move(*data)) : Ref<AnimatorController>();
}

// Records every clip event it receives as "Name" or "Name:arg".
class EventReceiver : public Component {
  ENG_COMPONENT(EventReceiver, Component)
 public:
  // Not owned; while it is null, events are received but not recorded.
  testing::CallLog* log = nullptr;
  static void Describe(TypeBuilder<EventReceiver>& b) {
    // One method for each kind of argument an event can carry: none, text, float, int and object.
    b.Method("Mark", &EventReceiver::Mark)
        .Method("Say", &EventReceiver::Say)
        .Method("Amount", &EventReceiver::Amount)
        .Method("Count", &EventReceiver::Count)
        .Method("Point", &EventReceiver::Point);
  }
  void Mark() { Add("Mark"); }
  void Say(std::string text) { Add("Say:" + text); }
  // to_string writes six decimals and the first four characters are kept, which cuts rather than
  // rounds: 0.5 gives "0.50" and 12.25 gives "12.2".
  void Amount(float v) { Add("Amount:" + std::to_string(v).substr(0, 4)); }
  void Count(int n) { Add("Count:" + std::to_string(n)); }
  void Point(Ref<Object> o) { Add("Point:" + (o ? o->GetName() : std::string("none"))); }

 private:
  void Add(const std::string& what) {
    const auto& clock = GetRuntime().GetClock();
    // The frame number goes in front, as in "12:Count:3", so a test can check when an event fired
    // as well as its order.
    if (log) log->Add(std::to_string(clock.FrameCount()) + ":" + what);
  }
};

// Writes "<tag>.<enter|update|exit>:<state>@<layer>" for each callback.
class RecordingBehaviour : public StateBehaviour {
 public:
  // Static because the registry makes the instances, leaving the test no chance to hand each one a
  // log.
  inline static testing::CallLog* log = nullptr;
  bool Configure(const nlohmann::json& params, std::string& error) override {
    // The comma expression stores the message first and then returns false. Members other than
    // "tag" are not looked at.
    if (!params.contains("tag") || !params["tag"].is_string()) return error = "needs a text \"tag\"", false;
    tag_ = params["tag"].get<std::string>();
    return true;
  }
  void OnStateEnter(Animator&, const AnimatorStateInfo& s, int layer) override { Add("enter", s, layer); }
  void OnStateUpdate(Animator&, const AnimatorStateInfo& s, int layer) override {
    if (record_updates) Add("update", s, layer);
  }
  void OnStateExit(Animator&, const AnimatorStateInfo& s, int layer) override { Add("exit", s, layer); }
  inline static bool record_updates = false;

 private:
  void Add(const char* what, const AnimatorStateInfo& s, int layer) {
    if (log) log->Add(tag_ + "." + what + ":" + s.name + "@" + std::to_string(layer));
  }
  std::string tag_;
};

class AnimTest : public testing::EngineTest {
 protected:
  AnimTest() {
    RegisterAnimTypes(rt().Types());
    rt().Types().Add<EventReceiver>();
    rt().Service<AnimationSystem>().Behaviours().Register<RecordingBehaviour>("Recording");
    RecordingBehaviour::log = &calls;
    RecordingBehaviour::record_updates = false;
  }
  // The log goes away with the fixture, so the static pointer is cleared before the base class is
  // destroyed.
  ~AnimTest() override { RecordingBehaviour::log = nullptr; }

  void Step(int n = 1) { Frames(n, kStep); }

  Animator* MakeAnimator(const std::string& controller_json, const std::string& name = "Hero") {
    Object* o = rt().CreateObject(name);
    Animator* a = o->AddComponent<Animator>();
    // No clips are bound here: a state that names one needs BindClips or SetStateClip on the
    // controller.
    a->SetController(ControllerFromJson(rt(), controller_json));
    return a;
  }
};

}  // namespace eng::anim_test
