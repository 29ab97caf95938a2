/*
 * Pops a foam bubble on a qualifying hit. Both collision handlers lead to Pop, where mPopping lets
 * the first call through and drops later ones.
 */
#include "scenes/makeover/spa/p005_bubble.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider.h"
#include "engine/tween/tween_manager.h"

void P005Bubble::Describe(eng::TypeBuilder<P005Bubble>& b) {
  b.Method("OnParticleCollision", &P005Bubble::OnParticleCollision)
      .Method("OnCollisionEnter", &P005Bubble::OnCollisionEnter);
}

bool P005Bubble::PopsBubbles(const std::string& name) {
  return name == "RazorCollider" || name == "HairWaterCollider" || name == "CleanserCollider";
}

// Particle hits pop without a name test; solid collisions must pass PopsBubbles.
void P005Bubble::OnParticleCollision(eng::Ref<eng::Object>) { Pop(); }

void P005Bubble::OnCollisionEnter(eng::Ref<eng::Object> other) {
  if (other && PopsBubbles(other->GetName())) Pop();
}

void P005Bubble::Pop() {
  // A particle hit and a collision can land in one step; the second must not shrink it again.
  if (mPopping) return;
  mPopping = true;
  // Off before the shrink starts, so the dying bubble blocks nothing while it is still visible.
  for (eng::Collider* c : GetObject().GetComponents<eng::Collider>()) c->SetEnabled(false);
  eng::Ref<P005Bubble> self(this);
  eng::TweenManager::Of(GetRuntime()).Scale(&GetObject(), 0.0f, kPopTime).OnComplete([self] {
    if (!self) return;
    // Listeners run before Destroy, while the bubble's object can still be used.
    self->OnPopped.Invoke();
    self->GetRuntime().Destroy(&self->GetObject());
  });
}
