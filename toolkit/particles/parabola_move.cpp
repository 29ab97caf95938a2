/*
 * Flies an object along an arc to a target, with trail effects attached and a burst on arrival.
 * Shoot attaches the trails and starts the flight at once or after a delay; StartShoot fixes the
 * speed, angle and start distance that the later steps read. Fly then runs Step once a frame until
 * the target is reached. FlyOver makes the burst, fades the trails and ties the mover's own end to
 * that of its first trail.
 */
#include "toolkit/particles/parabola_move.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/math/vector.h"
#include "engine/res/instantiate.h"
#include "framework/timers/schedule.h"
#include "framework/utils/common.h"
#include "framework/utils/game_utils_checks.h"
#include "framework/utils/scene_object_utils.h"
#include "toolkit/particles/auto_destruct_particle_system.h"
#include "toolkit/particles/particle_control_fade.h"

void ParabolaMove::Describe(eng::TypeBuilder<ParabolaMove>& b) {
  b.Field("particleFly", &ParabolaMove::particleFly)
      .Field("particleBoom", &ParabolaMove::particleBoom)
      .Field("fadeTime", &ParabolaMove::fadeTime)
      .Field("randomSpeed", &ParabolaMove::randomSpeed)
      .Field("rangeSpeed", &ParabolaMove::rangeSpeed)
      .Field("randomAngle", &ParabolaMove::randomAngle)
      .Field("rangeAngle", &ParabolaMove::rangeAngle)
      .Field("moveSpeed", &ParabolaMove::moveSpeed)
      .Field("beginShootAngle", &ParabolaMove::beginShootAngle)
      .Field("randomInverse", &ParabolaMove::randomInverse)
      .Field("autoDestroy", &ParabolaMove::autoDestroy)
      .Field("playSound", &ParabolaMove::playSound)
      .Field("fixAngle", &ParabolaMove::fixAngle);
  b.Method("Fly", &ParabolaMove::Fly);
}

void ParabolaMove::Shoot(eng::Vec3 position, float delayTime) {
  if (!GameUtilsChecks::ASSERT(!particleFly.empty(), "ParabolaMove: \"" + GetObject().GetName() + "\" has no trail"))
    return;
  // A pooled mover comes back with the handles of its earlier flights' trails, which have
  // died since; the end of this flight waits on its own first trail.
  std::erase_if(tempPly, [](const eng::Ref<eng::Object>& trail) { return !trail; });
  eng::Runtime& rt = GetRuntime();
  for (const auto& tmpl : particleFly) {
    // Empty slots in the template list are skipped, so a list of only empty slots flies without a
    // trail.
    if (!tmpl) continue;
    eng::Object* copy = eng::Instantiate(rt, *tmpl.Get(), &GetObject());
    YxUtilsSceneObjects::AddChild(&GetObject(), copy, true);
    tempPly.emplace_back(copy);
  }
  if (delayTime > 0) {
    // The mover may be destroyed during the delay; the weak handle then turns the late call into
    // nothing.
    const eng::Ref<ParabolaMove> self(this);
    Schedule::scheduleOnce(
        &GetObject(),
        [self, position](float) {
          if (self) self->StartShoot(position);
        },
        delayTime);
  } else {
    StartShoot(position);
  }
}

void ParabolaMove::StartShoot(eng::Vec3 position) {
  // The drawn value overwrites moveSpeed itself, so the configured speed is lost once randomSpeed
  // is on. The angle below works the same way.
  if (randomSpeed) moveSpeed = static_cast<float>(GameUtilsChecks::RandomInt(rangeSpeed.Minimum, rangeSpeed.Maximum));
  if (randomAngle)
    beginShootAngle = static_cast<float>(GameUtilsChecks::RandomInt(rangeAngle.Minimum, rangeAngle.Maximum));
  isRunning = true;
  targetPosition = position;
  // Must be set before FlightSpeed is asked and before the first Step, as both measure against
  // this start distance.
  distanceToTarget = eng::Distance(GetObject().GetTransform().Position(), position);
  if (randomInverse) inverse = GameUtilsChecks::Hit();
  if (moveSpeed < FlightSpeed())
    eng::LogWarning("ParabolaMove: \"" + GetObject().GetName() + "\" flies at " + std::to_string(moveSpeed) +
                    " a second; it takes the minimum speed");
  if (playSound) Common::PlaySoundEffect(kShootSound);
  StartRoutine(Fly());
}

// The floor is the speed that covers the straight start distance in kLongestFlight, so even a
// moveSpeed of 0 reaches a distant target. The arc is longer than the straight line, so a flight
// at the floor speed takes somewhat more time.
float ParabolaMove::FlightSpeed() const { return std::max(moveSpeed, distanceToTarget / kLongestFlight); }

eng::Routine ParabolaMove::Fly() {
  eng::NextFrame next;
  while (isRunning) {
    // Once Step returns true, the burst and the callback have run and may have destroyed this
    // mover, so the routine leaves without reading a member again.
    if (Step()) co_return;
    co_await next;
  }
}

bool ParabolaMove::Step() {
  eng::Transform& t = GetObject().GetTransform();
  // Aims straight at the target anew each frame, so the bend below is measured from that line and
  // does not add up over frames.
  t.LookAt(targetPosition, eng::Vec3(0, 1, 0));
  const float d = eng::Distance(t.Position(), targetPosition);
  // The bend shrinks with the distance left, which makes the path an arc. With a start distance of
  // 20 and an angle of 60, the mover is bent by 60 at the start, by 30 when 10 away, and flies
  // almost straight at the end. A zero start distance gives no bend instead of a division by zero.
  const float share = distanceToTarget > 0 ? std::min(1.0f, d / distanceToTarget) : 0.0f;
  const float bend = std::clamp(share * beginShootAngle, -std::abs(beginShootAngle), std::abs(beginShootAngle));
  t.Rotate(eng::Vec3(inverse ? bend : -bend, 0, 0));
  // The move is capped at the distance left, so a long frame cannot carry the mover far past the
  // target.
  t.Translate(eng::Vec3(0, 0, std::min(FlightSpeed() * GetRuntime().GetClock().DeltaTime(), d)));
  // Comes after the move, which needs the bent heading; the next LookAt aims the mover again.
  if (fixAngle) t.SetRotation(eng::Quat(1, 0, 0, 0));
  // d was measured before this frame's move, so arrival is noticed one step after the mover has
  // come within kArriveDistance.
  if (d > kArriveDistance) return false;
  isRunning = false;
  const eng::Ref<ParabolaMove> self(this);
  FlyOver();
  if (self && overCall) {
    ED_Void call = overCall;  // the callback may set another
    call();
  }
  return true;
}

void ParabolaMove::FlyOver() {
  eng::Runtime& rt = GetRuntime();
  if (particleBoom) {
    // The burst goes under the mover's parent, not the mover, so it stays when the mover is hidden
    // or destroyed.
    eng::Object* boom = eng::Instantiate(rt, *particleBoom.Get(), GetObject().Parent());
    if (boom) boom->GetTransform().SetPosition(targetPosition);
    if (playSound) Common::PlaySoundEffect(kBoomSound);
  }
  for (const eng::Ref<eng::Object>& trail : tempPly) {
    if (!trail) continue;
    if (auto* fade = trail->GetComponent<ParticleControlFade>()) {
      // The fade time is set before FadeOut starts. Trails without the fade component are left to
      // run on.
      fade->fadeoutTime = fadeTime;
      fade->FadeOut();
    }
  }
  eng::Object* first = tempPly.empty() ? nullptr : tempPly.front().Get();
  auto* destruct = first ? first->GetComponent<AutoDestructParticleSystem>() : nullptr;
  if (destruct) {
    const eng::Ref<ParabolaMove> self(this);
    // The trails are children of the mover, so hiding or destroying it now would cut them off. It
    // waits until the first trail has finished; with autoDestroy off it is only deactivated and
    // can be shot again.
    destruct->DestroyCall.Add([self] {
      if (!self) return;
      if (self->autoDestroy)
        self->GetRuntime().Destroy(&self->GetObject());
      else
        self->GetObject().SetActive(false);
    });
  } else if (first) {
    first->SetActive(false);
  }
}
