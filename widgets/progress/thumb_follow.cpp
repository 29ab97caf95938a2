/*
 * Keeps a marker on a circle round its parent's origin and switches its particle trail on and off.
 * The two change handlers follow the same path: start the trail, turn progress into an angle, and
 * set the position that GetPos works out. The trail stays out of use until OnStart has run.
 */
#include "widgets/progress/thumb_follow.h"

#include <cmath>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/particle_system.h"
#include "engine/math/vector.h"
#include "engine/res/instantiate.h"
#include "engine/ui/ui_progress_bar.h"
#include "framework/utils/scene_object_utils.h"
#include "toolkit/particles/particle_control_fade.h"

void ThumbFollow::Describe(eng::TypeBuilder<ThumbFollow>& b) {
  b.Field("R", &ThumbFollow::R)
      .Field("followParticle", &ThumbFollow::followParticle)
      .Field("useParticle", &ThumbFollow::useParticle);
  b.Method("ChangeValue", &ThumbFollow::ChangeValue);
}

void ThumbFollow::OnStart() {
  if (useParticle && followParticle) {
    // From here on followParticle names the copy, so switching and fading act on this marker's own
    // instance and leave the template alone.
    eng::Object* copy = eng::CloneObject(*followParticle.Get(), &GetObject());
    YxUtilsSceneObjects::AddChild(&GetObject(), copy, true);
    followParticle = copy;
    if (copy) {
      copy->SetActive(false);
      fade = copy->GetComponent<ParticleControlFade>();
      if (fade) fade->RecoveryRate();
    }
  }
  started_ = true;
}

eng::Vec3 ThumbFollow::GetPos(float value) const {
  const float a = value * eng::kDeg2Rad;
  const eng::Object* parent = GetObject().Parent();
  const eng::Vec3 local(R * std::sin(a), R * std::cos(a), 0.0f);
  if (!parent) return eng::Vec3(local.x, local.y, GetObject().GetTransform().Position().z);
  eng::Vec3 world = parent->GetTransform().TransformPoint(local);
  // The marker keeps its own world depth; only x and y come from the circle.
  world.z = GetObject().GetTransform().Position().z;
  return world;
}

void ThumbFollow::MoveTo(float angle) { GetObject().GetTransform().SetPosition(GetPos(angle)); }

void ThumbFollow::ChangeValue() {
  eng::UiProgressBar* bar = eng::UiProgressBar::Current(GetRuntime());
  if (!bar) return;
  SetParticleState(true);
  // A value of 0.25 gives 270 degrees, which is the leftmost point (-R, 0).
  MoveTo(360.0f - 360.0f * bar->Value());
}

void ThumbFollow::ChangeValueRadio(float destValue, bool invert) {
  SetParticleState(true);
  MoveTo(invert ? 360.0f * destValue : 360.0f - 360.0f * destValue);
}

void ThumbFollow::ResetPoition() { MoveTo(0.0f); }

void ThumbFollow::SetParticleState(bool play) {
  if (!HasParticle()) {
    // With no usable trail there is no fade to wait for, so a stop hides the marker at once.
    if (!play) GetObject().SetActive(false);
    return;
  }
  eng::Object* particle = followParticle.Get();
  if (play) {
    auto* ps = particle->GetComponent<eng::ParticleSystem>();
    // Moves arrive repeatedly, and a trail already playing must not have its rate recovered each
    // time.
    if (particle->ActiveSelf() && ps && ps->IsPlaying()) return;
    particle->SetActive(true);
    if (fade) fade->RecoveryRate();
    return;
  }
  if (fade) {
    // The fade may end after this component has gone, hence the check inside the callback.
    const eng::Ref<ThumbFollow> self(this);
    fade->FadeOut([self] {
      if (!self) return;
      self->GetObject().SetActive(false);
      if (self->followParticle) self->followParticle->SetActive(false);
    });
  } else {
    particle->SetActive(false);
    GetObject().SetActive(false);
  }
}
