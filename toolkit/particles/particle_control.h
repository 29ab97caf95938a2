#pragma once
// ParticleControl: delays, times and stops the object's older-style particle emitter. It
// starts with emission off, switches it on after StartDelayTime, and, unless EmitTime is
// below 0.01 (endless), stops after EmitTime seconds of emission; a stop destroys the object
// DestoryDelay seconds later when IsAutoDestroy.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace eng {
class ParticleEmitter;
}

class ParticleControl : public eng::Component {
  ENG_COMPONENT(ParticleControl, eng::Component)
 public:
  enum class ParticleState { ParticleStateStart = 0, ParticleStateEmitting = 1, ParticleStateFinish = 2 };
  static constexpr float kEndlessBelow = 0.01f;

  static void Describe(eng::TypeBuilder<ParticleControl>& b);

  float StartDelayTime = 0;
  float EmitTime = 0;
  float DestoryDelay = 2;
  bool IsAutoDestroy = true;
  float mCurrentDelayTime = 0;
  float mCurrentEmitTime = 0;
  eng::Ref<eng::ParticleEmitter> mEmiter;
  ParticleState mState = ParticleState::ParticleStateStart;

  // A copy of "Particles/<name>/<name>" under parent (scale 1, no rotation, at offset, the
  // parent's layer) with its ParticleControl (added when the copy has none). None, with an
  // error naming the path, when there is no such template.
  static ParticleControl* Generate(eng::Object* parent, eng::Vec3 offset, std::string_view particleName);

  void Emit(float duration);
  void Emit(float delay, float duration);
  void Pause();
  void Resume();
  void Stop();

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  void SetEmitting(bool on);
};
