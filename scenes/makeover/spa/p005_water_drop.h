#pragma once
// P005WaterDrop: a water drop placed in the spa's scene data that fades in or out. The dryer's
// "HairDryCollider" switches its collider off; Hide destroys it after the fade.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"

class P005WaterDrop : public eng::Component {
  ENG_COMPONENT(P005WaterDrop, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<P005WaterDrop>& b);

  eng::Multicast<> OnWaterDropEvent;  // at the end of a fade

  void Show(float duration);
  void Hide(float duration);

 private:
  void OnCollisionEnter(eng::Ref<eng::Object> other);
  void Fade(float alpha, float duration, bool destroy);
};
