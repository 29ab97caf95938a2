#pragma once
// The older particle emitter: an emit switch and a rate, state only. While `emit` is on
// it emits (min + max emission) / 2 particles a second, each living a random energy in
// [min energy, max energy] game seconds; it stays alive until its last particle is gone.
// Switching emit is recorded as a play (on) or a stop (off).

#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"

namespace eng {

class ParticleEmitter : public Component {
  ENG_COMPONENT(ParticleEmitter, Component)
 public:
  static void Describe(TypeBuilder<ParticleEmitter>& b);

  bool Emit() const { return emit_; }
  void SetEmit(bool emit);
  float MinEmission() const { return min_emission_; }
  float MaxEmission() const { return max_emission_; }
  void SetEmission(float min_per_second, float max_per_second);
  float MinEnergy() const { return min_energy_; }
  float MaxEnergy() const { return max_energy_; }
  void SetEnergy(float min_seconds, float max_seconds);

  int ParticleCount() const { return static_cast<int>(energies_.size()); }
  bool IsAlive() const { return emit_ || !energies_.empty(); }
  void ClearParticles() { energies_.clear(); }

  // Advances by `dt` game seconds (the per-frame hook does it while active and enabled).
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool emit_ = true;
  float min_emission_ = 10;
  float max_emission_ = 10;
  float min_energy_ = 3;
  float max_energy_ = 3;
  float carry_ = 0;
  std::vector<float> energies_;  // seconds each particle has left
  Random random_;
};

}  // namespace eng
