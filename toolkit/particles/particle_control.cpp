/*
 * Runs a small state machine on the frame step: waiting, emitting, finished. OnCreate and Emit put
 * it back to the start with both counters at 0, OnFrame moves it on, and Stop ends it, called
 * either from outside or by OnFrame when the time is up. The emitter is switched only through
 * SetEmitting, which tolerates a missing one, so an object without an emitter still runs its timer
 * and its destruction.
 */
#include "toolkit/particles/particle_control.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_emitter.h"
#include "framework/utils/scene_object_utils.h"

void ParticleControl::Describe(eng::TypeBuilder<ParticleControl>& b) {
  b.Field("StartDelayTime", &ParticleControl::StartDelayTime)
      .Field("EmitTime", &ParticleControl::EmitTime)
      .Field("DestoryDelay", &ParticleControl::DestoryDelay)
      .Field("IsAutoDestroy", &ParticleControl::IsAutoDestroy);
}

void ParticleControl::OnCreate() {
  mCurrentDelayTime = 0;
  mCurrentEmitTime = 0;
  mEmiter = GetObject().GetComponent<eng::ParticleEmitter>();
  if (!mEmiter) eng::LogWarning("ParticleControl: \"" + GetObject().GetName() + "\" has no particle emitter");
  SetEmitting(false);
  mState = ParticleState::ParticleStateStart;
}

void ParticleControl::SetEmitting(bool on) {
  if (mEmiter) mEmiter->SetEmit(on);
}

void ParticleControl::OnFrame() {
  const float dt = GetRuntime().GetClock().DeltaTime();
  switch (mState) {
    case ParticleState::ParticleStateStart:
      if (mCurrentDelayTime < StartDelayTime) {
        mCurrentDelayTime += dt;
        SetEmitting(false);
      } else {
        SetEmitting(true);
        mState = ParticleState::ParticleStateEmitting;
      }
      break;
    case ParticleState::ParticleStateEmitting:
      // An endless emission leaves the counter alone, so OnFrame never calls Stop for it.
      if (EmitTime < kEndlessBelow) break;
      // The counter is compared before the frame time is added, so Stop comes on the frame after
      // it reaches EmitTime: with EmitTime 1 and frames of 0.5 s it goes 0.5, 1, and the third
      // frame stops.
      if (EmitTime > mCurrentEmitTime)
        mCurrentEmitTime += dt;
      else
        Stop();
      break;
    case ParticleState::ParticleStateFinish:
      break;
  }
}

void ParticleControl::Emit(float duration) { Emit(0, duration); }

void ParticleControl::Emit(float delay, float duration) {
  StartDelayTime = delay;
  EmitTime = duration;
  mCurrentDelayTime = 0;
  mCurrentEmitTime = 0;
  mState = ParticleState::ParticleStateStart;
  // Without a delay, emission begins inside this call instead of at the next frame step.
  if (delay <= 0) {
    SetEmitting(true);
    mState = ParticleState::ParticleStateEmitting;
  }
}

void ParticleControl::Pause() { SetEmitting(false); }

void ParticleControl::Resume() { SetEmitting(true); }

void ParticleControl::Stop() {
  if (mState == ParticleState::ParticleStateFinish) return;  // one destruction only
  mState = ParticleState::ParticleStateFinish;
  SetEmitting(false);
  if (IsAutoDestroy) GetRuntime().Destroy(&GetObject(), DestoryDelay);
}

ParticleControl* ParticleControl::Generate(eng::Object* parent, eng::Vec3 offset, std::string_view particleName) {
  // The name serves as both folder and template name: "Spark" gives "Particles/Spark/Spark".
  const std::string path = "Particles/" + std::string(particleName) + "/" + std::string(particleName);
  eng::Object* copy = parent ? YxUtilsSceneObjects::InstantiatePrefab(path, parent, true)
                             : YxUtilsSceneObjects::InstantiatePrefab(path);
  if (!copy) {
    eng::LogError("ParticleControl.Generate: no template at \"" + path + "\"");
    return nullptr;
  }
  copy->GetTransform().SetLocalPosition(offset);
  return copy->GetOrAddComponent<ParticleControl>();
}
