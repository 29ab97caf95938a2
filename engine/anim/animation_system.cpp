/*
 * Keeps the lists of animators and clip players and steps them once per animation phase, animators
 * first. Stepping can run code that adds or removes entries, so the stepping_ flag makes removal
 * clear an entry in place, and the lists are compacted after both loops.
 */
#include "engine/anim/animation_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/clip_player.h"

namespace eng {
namespace {

// Adding an item that is already listed does nothing, so it is not stepped twice a frame.
template <class T>
void AddTo(std::vector<Ref<T>>& list, T* item) {
  for (const Ref<T>& r : list)
    if (r.Get() == item) return;
  list.emplace_back(item);
}

// While stepping, a leaver's entry is only cleared (the loop is walking the list).
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T* item, bool stepping) {
  for (Ref<T>& r : list)
    if (r.Get() == item) {
      // Clearing the entry keeps the positions of the others, so the running loop neither skips
      // nor repeats one.
      r.Reset();
      break;
    }
  if (!stepping) std::erase_if(list, [](const Ref<T>& r) { return r.IsNull(); });
}

// Entries cleared during a step, or whose object is gone, may still be in the list and are not
// counted.
template <class T>
int CountLive(const std::vector<Ref<T>>& list) {
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](const Ref<T>& r) { return r.Get() != nullptr; }));
}

}  // namespace

// The system registers itself here and leaves in the destructor, so the runtime must outlive it.
AnimationSystem::AnimationSystem(Runtime& rt) : rt_(rt) { rt_.AddSystem(this, SystemOrder::Animation); }

AnimationSystem::~AnimationSystem() { rt_.RemoveSystem(this); }

void AnimationSystem::Add(Animator* animator) { AddTo(animators_, animator); }
void AnimationSystem::Remove(Animator* animator) { RemoveFrom(animators_, animator, stepping_); }
void AnimationSystem::Add(ClipPlayer* player) { AddTo(players_, player); }
void AnimationSystem::Remove(ClipPlayer* player) { RemoveFrom(players_, player, stepping_); }
int AnimationSystem::AnimatorCount() const { return CountLive(animators_); }
int AnimationSystem::PlayerCount() const { return CountLive(players_); }

void AnimationSystem::StepAnimation() {
  const float dt = rt_.GetClock().DeltaTime();
  const float real_dt = rt_.GetClock().UnscaledDeltaTime();
  stepping_ = true;
  // Those that join during the step (enabled by a clip event) start at the next frame.
  const std::size_t animators = animators_.size();
  // Walks by index and fetches the entry anew each time, because an Add during a step may
  // reallocate the vector and invalidate iterators.
  for (std::size_t i = 0; i < animators; ++i)
    if (Animator* a = animators_[i].Get()) rt_.Guard(a, "the animator step", [&] { a->Step(dt); });
  // This count is taken after the animators have run, so a player added by one of them is already
  // included.
  const std::size_t players = players_.size();
  for (std::size_t i = 0; i < players; ++i)
    if (ClipPlayer* p = players_[i].Get()) rt_.Guard(p, "the clip player step", [&] { p->Step(p->UnscaledTime() ? real_dt : dt); });
  stepping_ = false;
  // Drops both the entries cleared by Remove during the loops and those whose object has been
  // destroyed.
  std::erase_if(animators_, [](const Ref<Animator>& r) { return r.Get() == nullptr; });
  std::erase_if(players_, [](const Ref<ClipPlayer>& r) { return r.Get() == nullptr; });
}

void RegisterAnimTypes(TypeRegistry& types) {
  types.Add<Animator>();
  types.Add<ClipPlayer>();
}

}  // namespace eng
