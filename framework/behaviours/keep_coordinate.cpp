/*
 * Records the target's position at start and writes one component of it back after each frame.
 */
#include "framework/behaviours/keep_coordinate.h"

void KeepCoordinate::Describe(eng::TypeBuilder<KeepCoordinate>& b) {
  b.Field("target", &KeepCoordinate::target).Field("axis", &KeepCoordinate::axis);
}

void KeepCoordinate::OnStart() {
  if (!target) target = &GetObject();
  originCoordinate = target->GetTransform().Position();
}

void KeepCoordinate::OnAfterFrame() {
  eng::Object* o = target.Get();
  if (!o) return;
  const int index = static_cast<int>(axis);
  // A value outside 0 to 2 would index past the three components, so nothing is pinned.
  if (index < 0 || index > 2) return;
  eng::Vec3 p = o->GetTransform().Position();
  p[index] = originCoordinate[index];
  o->GetTransform().SetPosition(p);
}
