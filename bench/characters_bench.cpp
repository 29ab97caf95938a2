// Twenty dancers, each with a CustomAnimator waiting on a completion, an AnimatorEntity
// tracking its state and a state watcher, plus one orbit camera running a scripted move:
// a whole frame (animators included) must cost well under 0.2 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <set>
#include <string>

#include "characters/animation/animator_entity.h"
#include "characters/animation/animator_state_watcher.h"
#include "characters/animation/custom_animator.h"
#include "characters/cameras/animation_camera.h"
#include "characters/characters_types.h"
#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/runtime.h"
#include "framework/timers/scheduler.h"

namespace {

constexpr int kDancers = 20;

const char* kDancer = R"({
 "name": "Dancer",
 "parameters": [{"name": "Dance", "type": "int"}],
 "layers": [{"name": "Base Layer", "states": [
  {"name": "Idle", "length": 1, "loop": true, "transitions": [
   {"to": "Step", "conditions": [{"parameter": "Dance", "mode": "equals", "threshold": 1}], "duration": 0.1}]},
  {"name": "Step", "length": 0.8, "transitions": [
   {"to": "Idle", "conditions": [{"parameter": "Dance", "mode": "equals", "threshold": 0}], "duration": 0.1}]}]},
  {"name": "Face", "states": [{"name": "Smile", "length": 2, "loop": true}]}]
})";

eng::Ref<eng::AnimatorController> Controller(eng::Runtime& rt) {
  std::string error;
  auto data = eng::AnimatorControllerData::FromJson(nlohmann::json::parse(kDancer), error);
  return data ? eng::AnimatorController::Create(rt, std::move(*data)) : eng::Ref<eng::AnimatorController>();
}

// Each completion flips the dance and asks for the next one, so a timer always waits.
void KeepDancing(CustomAnimator* wrapper, int value) {
  wrapper->PlayAnimation("Dance", value, [value](CustomAnimator* go) { KeepDancing(go, 1 - value); });
}

void BM_TwentyDancersAndAnOrbitCameraOneFrame(benchmark::State& state) {
  eng::Runtime rt;
  rt.GetLog().SetEcho(false);
  eng::RegisterAnimTypes(rt.Types());
  RegisterCharactersTypes(rt.Types());
  rt.CreateObject("Scheduler")->AddComponent<Scheduler>();
  eng::Ref<eng::AnimatorController> controller = Controller(rt);
  int completions = 0;
  eng::Object* lead = nullptr;
  for (int i = 0; i < kDancers; ++i) {
    eng::Object* dancer = rt.CreateObject("Dancer" + std::to_string(i));
    dancer->AddComponent<eng::Animator>()->SetController(controller);
    KeepDancing(dancer->AddComponent<CustomAnimator>(), 1);
    auto* entity = dancer->AddComponent<AnimatorEntity>();
    entity->PlayAnimation("Smile", 0.1f, 1, 1.0f, true, 1);
    entity->OnAnimationCompleted.Add([&completions] { ++completions; });
    dancer->AddComponent<AnimatorStateWatcher>()->onStateEnter.Add(
        [&completions](eng::Animator*, const eng::AnimatorStateInfo&, int) { ++completions; });
    if (!lead) lead = dancer;
  }
  eng::Object* rig = rt.CreateObject("Camera");
  auto* camera = rig->AddComponent<AnimationCamera>();
  camera->Target = lead;
  AnimationOption orbit;
  orbit.animationName = "Orbit";
  orbit.duration = 4;
  orbit.openSmooth = true;
  orbit.originAngle = {0, 360};
  orbit.originDistance = {6, 10};
  orbit.curve = eng::Curve::EaseInOut();
  camera->animationList.List.push_back(orbit);
  camera->RandomAni(std::make_shared<std::set<int>>());

  for (int i = 0; i < 120; ++i) rt.Step(1.0f / 60.0f);
  const int before = completions;
  for (auto _ : state) rt.Step(1.0f / 60.0f);
  // Completions and state entries heard a frame, to show the frames did the work.
  state.counters["notices"] = benchmark::Counter(completions - before, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_TwentyDancersAndAnOrbitCameraOneFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
