/*
 * Models particles purely as a list of remaining seconds. Step, fed by OnFrame, counts the entries
 * down, drops the spent ones and then adds new ones, so a newborn keeps its full energy until the
 * next step.
 */
#include "engine/fx/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/fx_system.h"

namespace eng {
namespace {
// Sorted and not negative.
void OrderedRange(float& lo, float& hi, float a, float b) {
  // NaN needs its own test, since std::max(a, 0.0f) would return it unchanged.
  a = std::isnan(a) ? 0.0f : std::max(a, 0.0f);
  b = std::isnan(b) ? 0.0f : std::max(b, 0.0f);
  lo = std::min(a, b);
  hi = std::max(a, b);
}
}  // namespace

void ParticleEmitter::Describe(TypeBuilder<ParticleEmitter>& b) {
  b.Field("emit", &ParticleEmitter::emit_)
      .Field("minEmission", &ParticleEmitter::min_emission_)
      .Field("maxEmission", &ParticleEmitter::max_emission_)
      .Field("minEnergy", &ParticleEmitter::min_energy_)
      .Field("maxEnergy", &ParticleEmitter::max_energy_);
}

void ParticleEmitter::SetEmit(bool emit) {
  if (emit == emit_) return;
  emit_ = emit;
  FxSystem::Of(GetRuntime()).Record(emit ? FxEvent::EmitOn : FxEvent::EmitOff, GetObject());
}

void ParticleEmitter::SetEmission(float min_per_second, float max_per_second) {
  OrderedRange(min_emission_, max_emission_, min_per_second, max_per_second);
}

void ParticleEmitter::SetEnergy(float min_seconds, float max_seconds) {
  OrderedRange(min_energy_, max_energy_, min_seconds, max_seconds);
}

void ParticleEmitter::Step(float dt) {
  if (dt <= 0) return;
  std::erase_if(energies_, [dt](float& left) { return (left -= dt) <= 0; });
  if (!emit_) return;
  // The fraction is carried over so that the rate holds at any frame length: 10 a second with dt
  // 0.25 gives 2.5, so 2 are born and 0.5 waits; the next such step reaches 3.
  carry_ += 0.5f * (min_emission_ + max_emission_) * dt;
  int n = static_cast<int>(carry_);
  carry_ -= static_cast<float>(n);
  for (int i = 0; i < n; ++i) energies_.push_back(random_.Range(min_energy_, max_energy_));
}

// Seeding from the instance id rather than the clock makes the draws depend on the id alone.
void ParticleEmitter::OnCreate() { random_.Seed(static_cast<std::uint64_t>(InstanceId())); }

void ParticleEmitter::OnFrame() { Step(GetRuntime().GetClock().DeltaTime()); }

}  // namespace eng
