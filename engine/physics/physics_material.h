#pragma once
// Surface properties of colliders. Two touching colliders combine their values with the
// mode of higher priority (average < minimum < multiply < maximum); a collider without a
// material behaves as the default one (friction 0.6, bounciness 0, both averaged).
// Contacts use one friction coefficient: the combined dynamic friction.

#include <string>

#include "engine/core/entity.h"

namespace eng {

class Runtime;

enum class PhysicsCombine { Average = 0, Multiply = 1, Minimum = 2, Maximum = 3 };

// Combines two values with a mode.
float CombinePhysics(float a, float b, PhysicsCombine mode);
// The mode that wins when two materials disagree.
PhysicsCombine CombineModeOf(PhysicsCombine a, PhysicsCombine b);

class PhysicsMaterial final : public Entity {
 public:
  // A material with the default values, owned by the runtime's store.
  static PhysicsMaterial* Create(Runtime& rt, std::string name = "");

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "PhysicsMaterial"; }

  float dynamic_friction = 0.6f;
  float static_friction = 0.6f;
  float bounciness = 0.0f;
  PhysicsCombine friction_combine = PhysicsCombine::Average;
  PhysicsCombine bounce_combine = PhysicsCombine::Average;

  // The values of a touching pair (either may be nullptr: the default material).
  static float CombinedFriction(const PhysicsMaterial* a, const PhysicsMaterial* b);
  static float CombinedBounciness(const PhysicsMaterial* a, const PhysicsMaterial* b);

 private:
  PhysicsMaterial() = default;
  std::string name_;
};

}  // namespace eng
