/*
 * Fades the drop's material to full or zero alpha through one shared routine, which raises the
 * event at the end and, for Hide alone, then destroys the object.
 */
#include "scenes/makeover/spa/p005_water_drop.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/tween/tween_manager.h"

void P005WaterDrop::Describe(eng::TypeBuilder<P005WaterDrop>& b) {
  b.Method("OnCollisionEnter", &P005WaterDrop::OnCollisionEnter);
}

void P005WaterDrop::OnCollisionEnter(eng::Ref<eng::Object> other) {
  if (!other || other->GetName() != "HairDryCollider") return;
  if (eng::Collider* c = GetObject().GetComponent<eng::Collider>()) c->SetEnabled(false);
}

void P005WaterDrop::Show(float duration) { Fade(1.0f, duration, false); }
void P005WaterDrop::Hide(float duration) { Fade(0.0f, duration, true); }

void P005WaterDrop::Fade(float alpha, float duration, bool destroy) {
  eng::Renderer* r = GetObject().GetComponent<eng::Renderer>();
  eng::Ref<eng::Material> mat(r ? r->GetMaterial() : nullptr);
  eng::Ref<P005WaterDrop> self(this);
  auto done = [self, destroy] {
    if (!self) return;
    // Raised before the destruction, so listeners still find the drop in place.
    self->OnWaterDropEvent.Invoke();
    if (destroy) self->GetRuntime().Destroy(&self->GetObject());
  };
  // With nothing to fade, the end is reached inside the Show or Hide call, whatever the duration.
  // Listeners must be added beforehand to hear it.
  if (!mat) {
    done();
    return;
  }
  eng::TweenManager::Of(GetRuntime())
      .Alpha({mat.Get(), [mat] { return mat->GetColor("_Color"); }, [mat](eng::Color c) { if (mat) mat->SetColor("_Color", c); }},
             alpha, duration)
      .OnComplete(done);
}
