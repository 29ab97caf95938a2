#pragma once
// A particle system, simulated headless on game time: a cycle of `duration` seconds after
// a start delay (repeating when looping) emits particles at a constant rate from the
// object's position along its forward axis (spread over a cone); each particle lives for
// the start lifetime, flies with its velocity under the gravity modifier, and, when
// collisions are on, meets the colliders on the collision mask through the runtime's
// collision query. A particle that meets one sends it kCollisionMessage (argument: this
// system's object) and ends there, so each particle reports once.
//
// States: stopped (not playing, not paused), playing, paused (frozen). A non-looping
// system stops by itself once its cycle is over and its last particle has died. Stop ends
// emission and lets the particles live out; Clear removes them. The family of a system is
// itself and the systems on its active descendants, in hierarchy order.

#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/core/random.h"
#include "engine/fx/fx_recorder.h"
#include "engine/math/types.h"

namespace eng {

struct Particle {
  Vec3 position{0, 0, 0};
  Vec3 velocity{0, 0, 0};
  Color color{1, 1, 1, 1};
  float age = 0;
  float lifetime = 0;
};

class ParticleSystem : public Component {
  ENG_COMPONENT(ParticleSystem, Component)
 public:
  static constexpr const char* kCollisionMessage = "OnParticleCollision";
  static constexpr float kGravity = 9.81f;

  static void Describe(TypeBuilder<ParticleSystem>& b);

  // --- main settings (negative values are taken as 0) ---
  float Duration() const { return duration_; }
  void SetDuration(float seconds);
  bool Looping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  float StartDelay() const { return start_delay_; }
  void SetStartDelay(float seconds);
  float StartLifetime() const { return start_lifetime_; }
  void SetStartLifetime(float seconds);
  float StartSpeed() const { return start_speed_; }
  void SetStartSpeed(float speed) { start_speed_ = speed; }
  // New particles take it; those already out keep theirs.
  Color StartColor() const { return start_color_; }
  void SetStartColor(Color rgba) { start_color_ = rgba; }
  float GravityModifier() const { return gravity_modifier_; }
  void SetGravityModifier(float g) { gravity_modifier_ = g; }
  int MaxParticles() const { return max_particles_; }
  void SetMaxParticles(int n);
  // Half-angle in degrees of the emission cone around the forward axis.
  float ShapeAngle() const { return shape_angle_; }
  void SetShapeAngle(float degrees) { shape_angle_ = degrees; }
  bool PlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }

  // --- emission ---
  bool EmissionEnabled() const { return emission_enabled_; }
  void SetEmissionEnabled(bool enabled) { emission_enabled_ = enabled; }
  // Particles per second.
  float EmissionRate() const { return emission_rate_; }
  void SetEmissionRate(float per_second);

  // --- collision ---
  bool CollisionEnabled() const { return collision_enabled_; }
  void SetCollisionEnabled(bool enabled) { collision_enabled_ = enabled; }
  unsigned CollidesWith() const { return collides_with_; }
  void SetCollidesWith(unsigned layer_mask) { collides_with_ = layer_mask; }

  // --- playback (each call reaches the family when with_children) ---
  // Starts a new cycle from a stop; continues a pause; nothing while playing.
  void Play(bool with_children = true);
  void Stop(bool with_children = true);
  void Pause(bool with_children = true);
  void Clear(bool with_children = true);

  bool IsPlaying() const { return playing_ && !paused_; }
  bool IsPaused() const { return paused_; }
  bool IsStopped() const { return !playing_ && !paused_; }
  // Playing, past the start delay, within the cycle, and emission enabled.
  bool IsEmitting() const;
  // Has particles or is playing or paused (any of the family when with_children).
  bool IsAlive(bool with_children = true) const;
  // Seconds into the current cycle (0 during the start delay).
  float Time() const;
  int ParticleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& Particles() const { return particles_; }

  // Advances this system alone by `dt` game seconds (the per-frame hook does it with the
  // frame's delta while the object is active and the component enabled).
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnFrame() override;

 private:
  std::vector<ParticleSystem*> Family(bool with_children) const;
  float CycleEnd() const;
  void PlaySelf();
  void StopSelf();
  void PauseSelf();
  void ClearSelf();
  void Emit(int count);
  Vec3 EmitDirection(const Vec3& forward);
  void Record(FxEvent event) const;

  float duration_ = 5;
  bool looping_ = true;
  float start_delay_ = 0;
  float start_lifetime_ = 5;
  float start_speed_ = 5;
  Color start_color_{1, 1, 1, 1};
  float gravity_modifier_ = 0;
  int max_particles_ = 1000;
  float shape_angle_ = 0;
  bool play_on_awake_ = true;
  bool emission_enabled_ = true;
  float emission_rate_ = 10;
  bool collision_enabled_ = false;
  unsigned collides_with_ = ~0u;

  bool playing_ = false;
  bool paused_ = false;
  float cycle_time_ = 0;  // since Play, start delay included
  float emission_carry_ = 0;
  std::vector<Particle> particles_;
  std::vector<Ref<Object>> hits_;  // met this step, told after it
  Random random_;
};

}  // namespace eng
