#pragma once
// P005Bubble: a foam bubble of the spa's shampoo. Water particles or a tool's collider
// ("RazorCollider", "HairWaterCollider", "CleanserCollider") pop it: its collider goes off, it
// shrinks to nothing in 0.2 s, raises OnPopped and is destroyed. It pops once, however many
// hits arrive in the same step.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"

class P005Bubble : public eng::Component {
  ENG_COMPONENT(P005Bubble, eng::Component)
 public:
  static constexpr float kPopTime = 0.2f;
  static void Describe(eng::TypeBuilder<P005Bubble>& b);

  eng::Multicast<> OnPopped;  // just before the object goes

  // True when the named collider pops bubbles.
  static bool PopsBubbles(const std::string& colliderName);
  void Pop();
  bool Popping() const { return mPopping; }

 private:
  void OnParticleCollision(eng::Ref<eng::Object> particles);
  void OnCollisionEnter(eng::Ref<eng::Object> other);

  bool mPopping = false;
};
