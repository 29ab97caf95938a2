#pragma once
// The runtime's animation phase: every enabled animator and clip player on an active
// object steps once per frame by the frame's game delta (scaled time; time scale 0
// freezes them), in the order they were enabled. Clip events and state behaviours are
// called during that step. One per runtime: rt.Service<AnimationSystem>().

#include <vector>

#include "engine/anim/property_bindings.h"
#include "engine/anim/state_behaviour.h"
#include "engine/core/ref.h"
#include "engine/core/runtime.h"

namespace eng {

class Animator;
class ClipPlayer;

class AnimationSystem final : public FrameSystem {
 public:
  explicit AnimationSystem(Runtime& rt);
  ~AnimationSystem() override;
  AnimationSystem(const AnimationSystem&) = delete;
  AnimationSystem& operator=(const AnimationSystem&) = delete;

  void StepAnimation() override;

  StateBehaviourTypes& Behaviours() { return behaviours_; }
  // The seam to material properties (not owned; nullptr: material curves stay unbound).
  void SetMaterialAccess(MaterialFloatAccess* access) { materials_ = access; }
  MaterialFloatAccess* MaterialAccess() const { return materials_; }

  // Animators and players join on enable and leave on disable.
  void Add(Animator* animator);
  void Remove(Animator* animator);
  void Add(ClipPlayer* player);
  void Remove(ClipPlayer* player);
  int AnimatorCount() const;
  int PlayerCount() const;

 private:
  Runtime& rt_;
  StateBehaviourTypes behaviours_;
  MaterialFloatAccess* materials_ = nullptr;
  std::vector<Ref<Animator>> animators_;
  std::vector<Ref<ClipPlayer>> players_;
  bool stepping_ = false;
};

// Registers the animation module's component types (Animator, ClipPlayer).
void RegisterAnimTypes(TypeRegistry& types);

}  // namespace eng
