/*
 * Drives a liquid by two separate values: Pour raises the wave's base height, while Drink shrinks
 * the object's vertical scale. OnStart finds the wave and sets the empty level, so a Pour before
 * it changes no level. The tweens of both carry the object as their target.
 */
#include "scenes/date/eat/fluid_ctrl.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/tween/tween_manager.h"
#include "framework/timers/schedule.h"
#include "toolkit/effects/vn_fluid_wave.h"

void FluidCtrl::Describe(eng::TypeBuilder<FluidCtrl>& b) {
  b.Field("waterColor", &FluidCtrl::waterColor)
      .Field("addWave", &FluidCtrl::addWave)
      .Field("height", &FluidCtrl::height)
      .Field("fromZero", &FluidCtrl::fromZero)
      .Field("removeCollider", &FluidCtrl::removeCollider);
}

// On start rather than at creation: whoever makes a cup may set fromZero first.
void FluidCtrl::OnStart() {
  water = GetObject().GetComponent<VnFluidWave>();
  VnFluidWave* w = water.Get();
  if (!w) {
    eng::LogWarning("EatScene: the liquid " + GetObject().GetName() + " has no VnFluidWave");
    return;
  }
  // Set whatever fromZero says: without the rise below, the liquid stays at zero until someone
  // calls Pour.
  w->SetBaseHeight(0);
  w->SetColor(waterColor);
  if (fromZero) Pour(kRise);
  if (addWave) {
    eng::Random& random = GetRuntime().GetRandom();
    for (int i = 0; i < kWaves; ++i) {
      const float x = random.Range(-kWaveSpread, kWaveSpread);
      const float z = random.Range(-kWaveSpread, kWaveSpread);
      w->AddWaveInLocalPosition(eng::Vec2(x, z));
    }
  }
  if (removeCollider) {
    const eng::Ref<eng::Object> self(&GetObject());
    // The reference is tested when the second is over, because the drink may have been replaced by
    // then.
    Schedule::scheduleOnce(&GetObject(), [self](float) {
      eng::Object* o = self.Get();
      if (auto* box = o ? o->GetComponent<eng::BoxCollider>() : nullptr) o->GetRuntime().Destroy(box);
    }, kColliderLife);
  }
}

void FluidCtrl::Pour(float time) {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Ends an earlier rise so that two tweens do not write the level together. A running Drink has
  // the same target and is stopped too.
  tweens.Kill(&GetObject());
  VnFluidWave* w = water.Get();
  if (!w) return;
  const eng::Ref<VnFluidWave> ref(w);
  // Starts from the current level, so a liquid at 0.02 rises only the remaining 0.03 to a height
  // of 0.05.
  tweens.Value<float>([ref] { return ref ? ref->BaseHeight() : 0.0f; },
                      [ref](float h) {
                        if (VnFluidWave* v = ref.Get()) v->SetBaseHeight(h);
                      },
                      height, time)
      .SetTarget(&GetObject());
}

void FluidCtrl::Drink(float time, ED_Void callback) {
  eng::Tween& t = eng::TweenManager::Of(GetRuntime()).Value<float>(
      [o = eng::Ref<eng::Object>(&GetObject())] { return o ? o->GetTransform().LocalScale().y : 0.0f; },
      [o = eng::Ref<eng::Object>(&GetObject())](float y) {
        if (eng::Object* obj = o.Get()) {
          // The scale is read again at each step so that only y changes. Nothing here restores it
          // afterwards; a drained drink is replaced by a fresh prop.
          eng::Vec3 s = obj->GetTransform().LocalScale();
          s.y = y;
          obj->GetTransform().SetLocalScale(s);
        }
      },
      0.0f, time);
  t.SetTarget(&GetObject());
  if (callback) t.OnComplete(std::move(callback));
}
