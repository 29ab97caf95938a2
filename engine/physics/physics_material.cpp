/*
 * Settles the friction and bounciness that two touching colliders share. Each side's material, or
 * the defaults where it has none, is reduced to a plain surface; the stronger of the two modes is
 * picked and then combines the two numbers. The physics step asks for both values at contact
 * points just before Bullet solves them.
 */
#include "engine/physics/physics_material.h"

#include <algorithm>
#include <memory>

#include "engine/core/runtime.h"

namespace eng {
namespace {

// Strength does not follow the enum's values: Multiply is declared as 1 and Minimum as 2, yet
// Multiply ranks higher, so comparing the enum directly would pick the wrong winner.
int Priority(PhysicsCombine m) {
  switch (m) {
    case PhysicsCombine::Average: return 0;
    case PhysicsCombine::Minimum: return 1;
    case PhysicsCombine::Multiply: return 2;
    case PhysicsCombine::Maximum: return 3;
  }
  return 0;
}

struct Surface {
  float friction = 0.6f;
  float bounciness = 0.0f;
  PhysicsCombine friction_combine = PhysicsCombine::Average;
  PhysicsCombine bounce_combine = PhysicsCombine::Average;
};

Surface SurfaceOf(const PhysicsMaterial* m) {
  if (!m) return Surface{};
  return Surface{m->dynamic_friction, m->bounciness, m->friction_combine, m->bounce_combine};
}

}  // namespace

float CombinePhysics(float a, float b, PhysicsCombine mode) {
  switch (mode) {
    case PhysicsCombine::Average: return (a + b) * 0.5f;
    case PhysicsCombine::Minimum: return std::min(a, b);
    case PhysicsCombine::Multiply: return a * b;
    case PhysicsCombine::Maximum: return std::max(a, b);
  }
  return (a + b) * 0.5f;
}

PhysicsCombine CombineModeOf(PhysicsCombine a, PhysicsCombine b) { return Priority(a) >= Priority(b) ? a : b; }

PhysicsMaterial* PhysicsMaterial::Create(Runtime& rt, std::string name) {
  std::unique_ptr<PhysicsMaterial> m(new PhysicsMaterial());
  m->name_ = std::move(name);
  return static_cast<PhysicsMaterial*>(rt.Store().Insert(std::move(m)));
}

// A default surface (0.6, Average) against friction 0.2 with Multiply gives 0.6 * 0.2 = 0.12,
// because Multiply outranks Average.
float PhysicsMaterial::CombinedFriction(const PhysicsMaterial* a, const PhysicsMaterial* b) {
  const Surface sa = SurfaceOf(a), sb = SurfaceOf(b);
  return CombinePhysics(sa.friction, sb.friction, CombineModeOf(sa.friction_combine, sb.friction_combine));
}

float PhysicsMaterial::CombinedBounciness(const PhysicsMaterial* a, const PhysicsMaterial* b) {
  const Surface sa = SurfaceOf(a), sb = SurfaceOf(b);
  return CombinePhysics(sa.bounciness, sb.bounciness, CombineModeOf(sa.bounce_combine, sb.bounce_combine));
}

}  // namespace eng
