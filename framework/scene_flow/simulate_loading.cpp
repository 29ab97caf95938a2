/*
 * Plays a cover, wait and uncover sequence as a chain of callbacks: OnCreate checks the fade,
 * OnStart fades in, the routine waits and fades out, and the last callback destroys the object.
 */
#include "framework/scene_flow/simulate_loading.h"

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "framework/app/framework_links.h"
#include "framework/scene_flow/loading_fade.h"

void SimulateLoading::Describe(eng::TypeBuilder<SimulateLoading>& b) {
  b.Field("FadeDuration", &SimulateLoading::FadeDuration).Field("loadingFade", &SimulateLoading::loadingFade);
}

void SimulateLoading::OnCreate() {
  mInert = !eng::Check(static_cast<bool>(loadingFade), "loadingFade null", eng::LogLevel::Error, GetName());
}

void SimulateLoading::OnStart() {
  if (mInert) return;
  // Marked before the fade begins, so a scene change during the sequence does not take the object
  // away with its scene.
  GetRuntime().MarkPersistent(&GetObject());
  loadingFade->FadeIn(FadeDuration, WhileAlive(this, [](SimulateLoading& s) { s.StartRoutine(s.WaitAndUncover()); }));
}

eng::Routine SimulateLoading::WaitAndUncover() {
  eng::WaitSeconds wait{kWaitSeconds};
  co_await wait;
  // The fade is fetched again because it may have been destroyed during the wait.
  if (LoadingFade* fade = loadingFade.Get())
    fade->FadeOut(FadeDuration,
                  WhileAlive(this, [](SimulateLoading& s) { s.GetRuntime().DestroyImmediate(&s.GetObject()); }));
}
