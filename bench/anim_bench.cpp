// The animation phase: 50 characters, each an animator with three layers driving a dozen
// bones, changing state every second, must step in well under half a millisecond a frame;
// the state polls the game makes of them each frame add under 25 us.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"

namespace eng {
namespace {

constexpr int kBones = 12;

// The path has to match the objects built in the benchmark: Hips under the character's root, then
// Bone0 to Bone11 under Hips.
std::string BoneName(int i) { return "Hips/Bone" + std::to_string(i); }

// A looping clip of `curves` rotation and position curves over the first bones.
Ref<AnimationClip> MakeClip(Runtime& rt, const std::string& name, int curves, float phase) {
  AnimationClipData data;
  data.name = name;
  data.length = 1.2f;
  data.wrap_mode = WrapMode::Loop;
  for (int c = 0; c < curves; ++c) {
    ClipCurve curve;
    curve.target.path = BoneName(c % kBones);
    // Curves go round the bones again after twelve: curves 0 to 11 turn Bone0 to Bone11, and from
    // 12 on they move the same bones, so curve 14 is the position of Bone2.
    curve.target.channel = c < kBones ? TransformChannel::EulerY : TransformChannel::PositionY;
    std::vector<CurveKey> keys;
    // Five keys 0.3 apart run from 0 to 1.2, the clip's whole length; change one and the other
    // must follow.
    for (int k = 0; k <= 4; ++k) keys.push_back(CurveKey{0.3f * k, std::sin(phase + k + c) * 20.0f, 0.0f, 0.0f});
    curve.curve.SetKeys(std::move(keys));
    data.curves.push_back(std::move(curve));
  }
  return AnimationClip::Create(rt, std::move(data));
}

Ref<AnimatorController> MakeController(Runtime& rt) {
  AnimatorControllerData data;
  data.name = "Character";
  data.parameters.push_back(AnimatorParameterData{"Move", AnimatorParameterType::Int});
  // Curves per layer: 24, 6 and 4. The first layer turns and moves every bone, the other two only
  // turn the first six and the first four, so Bone0 to Bone3 are driven by all three.
  const int curves[3] = {2 * kBones, kBones / 2, kBones / 3};
  for (int l = 0; l < 3; ++l) {
    AnimatorLayerData layer;
    layer.name = "Layer" + std::to_string(l);
    layer.weight = l == 0 ? 1.0f : 0.6f;
    for (int s = 0; s < 3; ++s) {
      AnimatorStateData state;
      state.name = "S" + std::to_string(s);
      state.clip = layer.name + "/" + state.name;
      TransitionData t;
      t.destination = "S" + std::to_string((s + 1) % 3);
      // Each state leads only to the next, when Move equals that one's index: S2 goes to S0 on 0.
      // Any other value leaves the state where it is.
      t.conditions.push_back(TransitionConditionData{"Move", ConditionMode::Equals, static_cast<float>((s + 1) % 3)});
      t.duration = 0.25f;
      state.transitions.push_back(t);
      layer.states.push_back(std::move(state));
    }
    data.layers.push_back(std::move(layer));
  }
  Ref<AnimatorController> controller = AnimatorController::Create(rt, std::move(data));
  // Clips are attached by layer and state index once the controller exists. The phase s + l gives
  // the three states of a layer different curves, so a transition blends between differing values.
  for (int l = 0; l < 3; ++l)
    for (int s = 0; s < 3; ++s)
      controller->SetStateClip(l, s, MakeClip(rt, "L" + std::to_string(l) + "S" + std::to_string(s), curves[l], s + l));
  return controller;
}

// Fifty characters of a dozen bones, each with an animator on the shared controller.
struct Crowd {
  Runtime rt;
  std::vector<Animator*> animators;

  Crowd() {
    rt.GetLog().SetEcho(false);
    Ref<AnimatorController> controller = MakeController(rt);
    for (int i = 0; i < 50; ++i) {
      Object* root = rt.CreateObject("Character" + std::to_string(i));
      Object* hips = rt.CreateObject("Hips", root);
      for (int b = 0; b < kBones; ++b) rt.CreateObject("Bone" + std::to_string(b), hips);
      Animator* a = root->AddComponent<Animator>();
      a->SetController(controller);
      animators.push_back(a);
    }
    rt.Step();
  }
  void ChangeStatesEverySecond(int frame) {
    if (frame % 60 == 0)
      for (std::size_t i = 0; i < animators.size(); ++i) animators[i]->SetInteger("Move", (frame / 60 + int(i)) % 3);
  }
};

void BM_FiftyAnimatorsOfThreeLayers(benchmark::State& state) {
  Crowd crowd;
  AnimationSystem& system = crowd.rt.Service<AnimationSystem>();
  int frame = 0;
  for (auto _ : state) {
    crowd.ChangeStatesEverySecond(++frame);
    system.StepAnimation();
  }
  state.counters["animators"] = static_cast<double>(system.AnimatorCount());
}
BENCHMARK(BM_FiftyAnimatorsOfThreeLayers)->Unit(benchmark::kMicrosecond);

// What the game's watchers ask of the same crowd every frame, a third of it mid-transition:
// each layer's current state and whether it is in a transition. Target: under 25 us a frame
// for the 150 layers.
void BM_StatePollsOfFiftyAnimators(benchmark::State& state) {
  Crowd crowd;
  AnimationSystem& system = crowd.rt.Service<AnimationSystem>();
  crowd.ChangeStatesEverySecond(60);
  for (int frame = 0; frame < 5; ++frame) system.StepAnimation();
  int moving = 0;
  for (auto _ : state) {
    for (Animator* a : crowd.animators)
      for (int l = 0; l < a->LayerCount(); ++l) {
        const AnimatorStateInfo info = a->CurrentStateInfo(l);
        moving += a->IsInTransition(l) || info.normalized_time > 1;
      }
  }
  benchmark::DoNotOptimize(moving);
  state.counters["in transition"] = 0;
  for (Animator* a : crowd.animators)
    for (int l = 0; l < a->LayerCount(); ++l) state.counters["in transition"] += a->IsInTransition(l);
}
BENCHMARK(BM_StatePollsOfFiftyAnimators)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
