/*
 * Runs the playback states, particle simulation and collision messages of one system. The public
 * playback calls fan out over a family list to the Self methods, which change the flags and log an
 * event when something really changed. Each frame Step ages and moves the particles, then advances
 * the cycle clock and emits, then sends the collision messages. That order matters: newborns must
 * not move in their first step, and messages may run code that destroys the system.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/fx_system.h"

namespace eng {
namespace {
// NaN needs its own test because it compares false with everything: -2 and NaN both give 0.
float NonNegative(float v) { return std::isnan(v) || v < 0 ? 0.0f : v; }
}  // namespace

// Playback state and particles are not registered, so they are neither read from content nor
// carried into a copy.
void ParticleSystem::Describe(TypeBuilder<ParticleSystem>& b) {
  b.Field("duration", &ParticleSystem::duration_)
      .Field("looping", &ParticleSystem::looping_)
      .Field("startDelay", &ParticleSystem::start_delay_)
      .Field("startLifetime", &ParticleSystem::start_lifetime_)
      .Field("startSpeed", &ParticleSystem::start_speed_)
      .Field("startColor", &ParticleSystem::start_color_)
      .Field("gravityModifier", &ParticleSystem::gravity_modifier_)
      .Field("maxParticles", &ParticleSystem::max_particles_)
      .Field("shapeAngle", &ParticleSystem::shape_angle_)
      .Field("playOnAwake", &ParticleSystem::play_on_awake_)
      .Field("emissionEnabled", &ParticleSystem::emission_enabled_)
      .Field("rateOverTime", &ParticleSystem::emission_rate_)
      .Field("collisionEnabled", &ParticleSystem::collision_enabled_)
      .Field("collidesWith", &ParticleSystem::collides_with_);
}

void ParticleSystem::SetDuration(float seconds) { duration_ = NonNegative(seconds); }
void ParticleSystem::SetStartDelay(float seconds) { start_delay_ = NonNegative(seconds); }
void ParticleSystem::SetStartLifetime(float seconds) { start_lifetime_ = NonNegative(seconds); }
void ParticleSystem::SetEmissionRate(float per_second) { emission_rate_ = NonNegative(per_second); }
void ParticleSystem::SetMaxParticles(int n) { max_particles_ = std::max(n, 0); }

void ParticleSystem::Record(FxEvent event) const { FxSystem::Of(GetRuntime()).Record(event, GetObject()); }

// This system comes first. The const_cast lets the const IsAlive share the list with the calls
// that change state.
std::vector<ParticleSystem*> ParticleSystem::Family(bool with_children) const {
  std::vector<ParticleSystem*> family{const_cast<ParticleSystem*>(this)};
  if (!with_children) return family;
  for (Object* child : GetObject().Children())
    for (ParticleSystem* ps : child->GetComponentsInChildren<ParticleSystem>(false)) family.push_back(ps);
  return family;
}

void ParticleSystem::Play(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) ps->PlaySelf();
}
void ParticleSystem::Stop(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) ps->StopSelf();
}
void ParticleSystem::Pause(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) ps->PauseSelf();
}
void ParticleSystem::Clear(bool with_children) {
  for (ParticleSystem* ps : Family(with_children)) ps->ClearSelf();
}

bool ParticleSystem::IsAlive(bool with_children) const {
  for (const ParticleSystem* ps : Family(with_children))
    if (ps->playing_ || ps->paused_ || !ps->particles_.empty()) return true;
  return false;
}

void ParticleSystem::PlaySelf() {
  if (IsPlaying()) return;
  // A stopped system can be paused while its last particles are out; playing it then starts a new
  // cycle instead of resuming, and those particles stay.
  bool resume = paused_ && playing_;
  paused_ = false;
  if (!resume) {
    playing_ = true;
    cycle_time_ = 0;
    emission_carry_ = 0;
  }
  Record(FxEvent::Play);
}

void ParticleSystem::StopSelf() {
  if (IsStopped()) return;
  playing_ = false;
  // Dropping the pause as well lets frozen particles age and die out.
  paused_ = false;
  Record(FxEvent::Stop);
}

void ParticleSystem::PauseSelf() {
  if (paused_ || (!playing_ && particles_.empty())) return;
  paused_ = true;
  Record(FxEvent::Pause);
}

void ParticleSystem::ClearSelf() {
  if (particles_.empty()) return;
  particles_.clear();
  Record(FxEvent::Clear);
}

float ParticleSystem::CycleEnd() const {
  // The start delay counts once, not per loop. With delay 1 and duration 5 a non-looping cycle
  // ends at 6.
  return looping_ ? std::numeric_limits<float>::infinity() : start_delay_ + duration_;
}

bool ParticleSystem::IsEmitting() const {
  return IsPlaying() && emission_enabled_ && cycle_time_ >= start_delay_ && cycle_time_ < CycleEnd();
}

float ParticleSystem::Time() const {
  if (!playing_) return 0;
  float into = cycle_time_ - start_delay_;
  if (into <= 0) return 0;
  if (duration_ <= 0) return 0;
  // Looping with delay 1 and duration 5, a cycle time of 8 is 7 seconds in and gives 2.
  return looping_ ? std::fmod(into, duration_) : std::min(into, duration_);
}

Vec3 ParticleSystem::EmitDirection(const Vec3& forward) {
  if (shape_angle_ <= 0) return forward;
  float theta = glm::radians(random_.Range(0.0f, shape_angle_));
  float phi = random_.Range(0.0f, glm::two_pi<float>());
  // The helper must not be nearly parallel to forward, or the cross product shrinks towards zero
  // and cannot be normalized.
  Vec3 helper = std::abs(forward.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
  Vec3 right = glm::normalize(glm::cross(helper, forward));
  Vec3 up = glm::cross(forward, right);
  return forward * std::cos(theta) + (right * std::cos(phi) + up * std::sin(phi)) * std::sin(theta);
}

void ParticleSystem::Emit(int count) {
  // Particles over the cap are dropped, not postponed: with 995 of 1000 out, a request for 10
  // makes 5.
  count = std::min(count, max_particles_ - ParticleCount());
  if (count <= 0) return;
  const Transform& t = GetTransform();
  Vec3 origin = t.Position();
  Vec3 forward = t.Forward();
  for (int i = 0; i < count; ++i) {
    Particle p;
    p.position = origin;
    p.velocity = EmitDirection(forward) * start_speed_;
    p.color = start_color_;
    p.lifetime = start_lifetime_;
    particles_.push_back(p);
  }
}

void ParticleSystem::Step(float dt) {
  if (paused_ || dt <= 0) return;
  // A stopped system with nothing left is stepped every frame for nothing.
  if (!playing_ && particles_.empty() && hits_.empty()) return;
  // Particles already out age and move first; the ones born this step start at rest at
  // the emitter.
  std::erase_if(particles_, [dt](Particle& p) { return (p.age += dt) >= p.lifetime; });
  const SegmentCast* cast = nullptr;
  if (collision_enabled_ && !particles_.empty()) {
    cast = &FxSystem::Of(GetRuntime()).Collisions();
    if (!*cast) cast = nullptr;
  }
  Vec3 fall(0, -kGravity * gravity_modifier_ * dt, 0);
  for (Particle& p : particles_) {
    p.velocity += fall;
    Vec3 from = p.position;
    p.position += p.velocity * dt;
    if (!cast) continue;
    // Testing the whole segment moved this step catches colliders that a fast particle would
    // otherwise jump over.
    if (std::optional<SegmentHit> hit = (*cast)(from, p.position, collides_with_); hit && hit->object) {
      hits_.emplace_back(hit->object);
      p.position = hit->point;
      // Marked here and erased after the loop, since erasing now would invalidate the iteration.
      p.lifetime = -1;  // ends at the collider
    }
  }
  if (!hits_.empty()) std::erase_if(particles_, [](const Particle& p) { return p.lifetime < 0; });

  if (playing_) {
    float before = cycle_time_;
    cycle_time_ += dt;
    // Emission counts just the part of the step inside the cycle. With delay 1, a step from 0.9 to
    // 1.2 covers 0.2 seconds; at rate 12 that is 2.4, so 2 are emitted and 0.4 is carried over.
    float from = std::max(before, start_delay_);
    float to = std::min(cycle_time_, CycleEnd());
    if (emission_enabled_ && emission_rate_ > 0 && to > from) {
      emission_carry_ += emission_rate_ * (to - from);
      int n = static_cast<int>(emission_carry_);
      emission_carry_ -= static_cast<float>(n);
      Emit(n);
    }
    // Checked after emission, so particles born in the last step keep the system playing until
    // they die. This ending logs no Stop event.
    if (cycle_time_ >= CycleEnd() && particles_.empty()) playing_ = false;
  }

  if (hits_.empty()) return;
  // Told after the step, so a receiver may clear, stop or destroy this system.
  std::vector<Ref<Object>> hits;
  // The swap empties the member before any receiver runs, so a nested Step cannot report these
  // hits again. From here the loop uses locals alone, as this system may be gone after the first
  // message.
  hits.swap(hits_);
  Value self = Ref<Object>(&GetObject());
  Runtime& rt = GetRuntime();
  for (const Ref<Object>& hit : hits)
    if (Object* o = hit.Get()) rt.SendMessage(o, kCollisionMessage, self);
}

void ParticleSystem::OnCreate() { random_.Seed(static_cast<std::uint64_t>(InstanceId())); }

void ParticleSystem::OnEnable() {
  // Plays this system without its family; enabling it again resumes a paused cycle and leaves a
  // playing one alone.
  if (play_on_awake_) PlaySelf();
}

void ParticleSystem::OnFrame() { Step(GetRuntime().GetClock().DeltaTime()); }

}  // namespace eng
