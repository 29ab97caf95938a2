#pragma once
// eng::Runtime owns everything of one run: the slot store, clocks, objects, components,
// delayed calls, routines, the log, random sources and the engine modules plugged into
// the frame. It is the scoped current instance (Runtime::Current()) from construction to
// destruction.
//
// The frame (Step), in this order:
//   1 clocks advance          2 incoming native messages   3 fixed steps (starts, hooks,
//   fixed-step routines, physics)   4 input dispatch   5 starts, per-frame hooks
//   6 due delayed calls (game time, then real time)   7 routines   8 tweens   9 animation   10 after-frame hooks,
//   layout   11 renders   12 end-of-frame routines   13 destruction flush
//   14 scene loads.
//
// Lifecycle: adding a component to an active object runs its creation hook at once, then
// its enable hook; on an inactive object creation waits for the first activation. Inside
// a ConstructionScope (templates, scene files) hooks wait until the scope ends, then run
// for the whole tree: every creation hook in pre-order, then every enable hook. Start runs
// once, at the next start point (before fixed steps and before per-frame hooks), while
// active and enabled. Destroy marks; the thing stays fully present until the flush.

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/overrides.h"
#include "engine/core/place_set.h"
#include "engine/core/random.h"
#include "engine/core/services.h"
#include "engine/core/slot_store.h"
#include "engine/core/type_registry.h"
#include "engine/sched/delayed_calls.h"
#include "engine/sched/routine_scheduler.h"
#include "engine/time/clock.h"

namespace eng {

// Where a module takes part in each phase of the frame: lower first, equal ones in the
// order they were added. Declared rather than left to the order in which services happen to
// be made, because modules read in a phase what another did in it (the game's scene
// transition reads in the scene-load phase what the scene module set there).
enum class SystemOrder : int { Native, Input, Physics, Ui, Canvas, Tweens, Animation, Render, Resources, Scenes, Game };
// "the scenes module" and so on, for messages.
const char* SystemOrderName(SystemOrder order);

// An engine module that takes part in the frame. Every hook is optional; one that throws is
// caught and logged naming the module and the phase, and the frame goes on.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void DeliverIncoming() {}
  virtual void PhysicsStep(float /*h*/) {}
  virtual void DispatchInput() {}
  virtual void StepTweens() {}
  virtual void StepAnimation() {}
  virtual void Layout() {}
  virtual void Render() {}
  virtual void ApplySceneLoads() {}
  // Called during the flush, before the entity's slot is freed.
  virtual void OnEntityDestroyed(const Entity& /*entity*/) {}
  // After the components' pause and focus hooks.
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
};

// The hooks a system type overrides; the runtime calls no other.
enum SystemHook : unsigned {
  kDeliverIncomingHook = 1u << 0,
  kPhysicsStepHook = 1u << 1,
  kDispatchInputHook = 1u << 2,
  kStepTweensHook = 1u << 3,
  kStepAnimationHook = 1u << 4,
  kLayoutHook = 1u << 5,
  kRenderHook = 1u << 6,
  kApplySceneLoadsHook = 1u << 7,
  kEntityDestroyedHook = 1u << 8,
  kPauseHook = 1u << 9,
  kFocusHook = 1u << 10,
};
inline constexpr std::size_t kSystemHookCount = 11;

// A system type must be final: hooks a derived type overrode would not be seen. Its
// overrides must be public, as they are named from here.
template <class T>
constexpr unsigned SystemHooksOf() {
  static_assert(std::is_final_v<T>, "a frame system type must be final");
  auto overrides = [](auto member) { return OverridesOf<FrameSystem>(member); };
  return (overrides(&T::DeliverIncoming) ? kDeliverIncomingHook : 0u) |
         (overrides(&T::PhysicsStep) ? kPhysicsStepHook : 0u) | (overrides(&T::DispatchInput) ? kDispatchInputHook : 0u) |
         (overrides(&T::StepTweens) ? kStepTweensHook : 0u) | (overrides(&T::StepAnimation) ? kStepAnimationHook : 0u) |
         (overrides(&T::Layout) ? kLayoutHook : 0u) | (overrides(&T::Render) ? kRenderHook : 0u) |
         (overrides(&T::ApplySceneLoads) ? kApplySceneLoadsHook : 0u) |
         (overrides(&T::OnEntityDestroyed) ? kEntityDestroyedHook : 0u) |
         (overrides(&T::OnApplicationPause) ? kPauseHook : 0u) | (overrides(&T::OnApplicationFocus) ? kFocusHook : 0u);
}

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime (nullptr when there is none).
  static Runtime* Current();

  SlotStore& Store() { return store_; }
  Log& GetLog() { return log_; }
  TypeRegistry& Types() { return types_; }
  Clock& GetClock() { return clock_; }
  const Clock& GetClock() const { return clock_; }
  DelayedCalls& Delayed(CallClock clock = CallClock::Game) { return clock == CallClock::Game ? delayed_ : delayed_real_; }
  RoutineScheduler& Routines() { return routines_; }
  Random& GetRandom() { return random_; }
  SecureRandom& GetSecureRandom() { return secure_random_; }
  LayerTable& Layers() { return layers_; }
  // Per-runtime services: `rt.Service<TweenManager>()` makes it on first use.
  template <class T>
  T& Service() { return services_.Get<T>(*this); }
  Services& GetServices() { return services_; }

  // A system added while the systems run a phase joins from the next pass.
  template <class T>
  void AddSystem(T* system, SystemOrder order) {
    AddSystem(system, order, SystemHooksOf<T>());
  }
  void RemoveSystem(FrameSystem* system);

  // --- objects ---
  // An empty active object at the root (or under `parent`, local values reset).
  Object* CreateObject(std::string name = "New Object", Object* parent = nullptr);
  // Marks for destruction at this frame's flush, or after `delay` game seconds.
  void Destroy(Entity* entity, float delay = 0);
  template <class T>
  void Destroy(const Ref<T>& ref, float delay = 0) {
    Entity* e = ref.Get();
    if (Check(e != nullptr, "Destroy: the object is already gone", LogLevel::Warning)) Destroy(e, delay);
  }
  // Destroys at once, hooks included; handles read as none on return. Called from a
  // routine's segment, the memory is freed when that segment returns, so a routine that
  // destroys its own object may still read its members on its way to the next wait (it
  // is stopped there).
  void DestroyImmediate(Entity* entity);
  // Keeps a root object (detached from its parent first) across scene loads.
  void MarkPersistent(Object* object);

  // Active objects only: by name anywhere (roots in order, each subtree in pre-order), or
  // by a slash path from a root ("UI Root/Screen_TopLeft"), active along the whole path.
  Object* Find(std::string_view name_or_path) const;
  const ObjectList& Roots() const { return roots_; }
  std::vector<Object*> FindWithTag(std::string_view tag) const;
  // Every live component of the loaded scenes in creation order (for scene-wide queries).
  template <class T>
  T* FindComponent(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindComponents(bool include_inactive = false) const;

  // Which scene new objects join (the scene module sets it while it builds a scene).
  int ActiveScene() const { return active_scene_; }
  void SetActiveScene(int scene) { active_scene_ = scene; }
  int ConstructingScene() const { return constructing_scene_ ? constructing_scene_ : active_scene_; }
  void SetConstructingScene(int scene) { constructing_scene_ = scene; }

  // Holds back creation and enable hooks of everything made while it lives.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Runtime& rt) : rt_(rt) { ++rt_.construction_depth_; }
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Runtime& rt_;
  };

  // --- messages by name (inactive objects receive none; disabled components do) ---
  // A receiving method that takes no parameter is called without the message's argument.
  // To every component of the object; `required` logs an error when nobody has it.
  bool SendMessage(Object* object, std::string_view name, const Value& arg = {}, bool required = false);
  // The object, then its ancestors.
  bool SendMessageUpwards(Object* object, std::string_view name, const Value& arg = {}, bool required = false);
  // The object and its active subtree.
  bool BroadcastMessage(Object* object, std::string_view name, const Value& arg = {}, bool required = false);
  // Every active object of the loaded scenes.
  void BroadcastAll(std::string_view name, const Value& arg = {});
  // Calls one component's method by name. Logs an error naming the type and the method
  // when the type has none or the argument does not fit (when `log_missing`).
  bool CallMethod(Component* component, std::string_view name, const Value& arg, bool log_missing = true);

  // --- the frame ---
  void Step(float real_delta = 1.0f / 60.0f);
  void SetFocus(bool focused);
  void SetPause(bool paused);
  // Destroys every object with its hooks (the services stay); Shutdown's first step.
  void DestroyAllObjects();
  // Destroys every object with its hooks, then the services; the destructor calls it.
  void Shutdown();
  // Ends the run as a kill would: every object goes without a hook running, so nothing
  // is saved that was not saved already.
  void Kill();

  // Runs a hook, catching and logging what it throws.
  template <class F>
  void Guard(Component* c, const char* hook, F&& f);
  void Guard(const char* what, const std::function<void()>& f);

 private:
  friend class Object;
  friend class Component;
  friend TypeRegistry& RuntimeTypes(Runtime&);

  void Register(Component* c);
  void Awaken(Component* c);
  void EnableIfDue(Component* c);
  void DisableIfDue(Component* c);
  void QueueStart(Component* c);
  void RunStarts();
  void OnActiveChanged(Object* object);
  void RunCreationHooks(Object* root);
  // Runs the creation hooks of creation_stack_[first, end), then their enable hooks, and
  // gives the part back.
  void WakeStacked(std::size_t first);
  void MarkSubtree(Object* object);
  static Object* AsObject(Entity* entity);
  static Component* AsComponent(Entity* entity);
  void DestroyNow(Entity* entity);
  void Teardown(Object* object, std::vector<Object*>& dead);
  void ReleaseDead(std::vector<Object*>& dead);
  void DestroyComponentNow(Component* c, bool detach_from_object);
  void FlushDestroyed();
  void DetachFromParent(Object* object);
  void ReportHookError(Component* c, const char* hook, const char* what);
  bool DeliverMessage(Component* c, std::string_view name, const Value& arg);
  // Calls f on each component that runs the hook when its turn comes (see hook_due_), in
  // creation order; components registered meanwhile wait for the next pass.
  template <class F>
  void ForEachRunning(FrameHook hook, F&& f);
  // Brings the component's places in hook_due_ in line with its state: called wherever
  // started_, enabled_, destroyed_ or its object's active_in_hierarchy_ changes.
  void NoteDue(Component* c);
  void ListIndexed(std::size_t registry_index);
  // The places in components_ of the live components of an indexed type, or none (not
  // indexed, or not registered).
  const std::vector<std::size_t>* IndexOf(const TypeInfo* type) const;
  // f(T*) on each live component that is a T (active and enabled unless include_inactive),
  // in creation order, until f returns false.
  template <class T, class F>
  void ForEachOfType(bool include_inactive, F&& f) const;
  PlaceSet& DueFor(FrameHook hook) { return hook_due_[static_cast<std::size_t>(std::countr_zero(unsigned{hook}))]; }
  void AddSystem(FrameSystem* system, SystemOrder order, unsigned hooks);
  // Calls f on each system whose type overrides the hook, in their order.
  template <class F>
  void ForEachSystem(SystemHook hook, const char* phase, F&& f);
  void ReportSystemError(SystemOrder order, const char* phase, const char* what);
  void JoinAddedSystems();
  // Makes system_hooks_ again; called whenever systems_ is changed (never during a pass).
  void ListSystemHooks();

  SlotStore store_;
  Log log_;
  TypeRegistry types_;
  Clock clock_;
  DelayedCalls delayed_;
  DelayedCalls delayed_real_;
  RoutineScheduler routines_;
  Random random_;
  SecureRandom secure_random_;
  LayerTable layers_;
  Services services_;  // cleared by Shutdown, after the objects

  struct SystemEntry {
    FrameSystem* system;  // nullptr once removed
    SystemOrder order;
    unsigned hooks;  // SystemHook bits
  };
  std::vector<SystemEntry> systems_;  // by order, then as added
  std::vector<SystemEntry> added_systems_;  // added during a pass
  // Per system hook (by its bit's position), the places in systems_ of those that override
  // it: most phases, and each entity's destruction, concern few of the modules.
  std::array<std::vector<std::size_t>, kSystemHookCount> system_hooks_;
  int system_pass_depth_ = 0;
  ObjectList roots_;
  std::vector<Component*> components_;  // creation order; nullptr where one was removed
  std::size_t removed_components_ = 0;
  // Per frame hook (by its bit's position), the places in components_ of those that run it
  // now: their type overrides it, they have started and are not destroyed, they are enabled
  // and their objects active. A frame visits only them (most components are idle or of
  // types that run none) without reading the others. Made again whenever components_ is
  // squeezed.
  std::array<PlaceSet, 3> hook_due_;
  // For each indexed component type (TypeInfo::Indexed), the places in components_ of its
  // components (a removed one's place reads nullptr), made again whenever components_ is
  // squeezed. Listed from the component's registration, not from its hooks, which a scene
  // load holds back while the component is already there to be found.
  std::vector<std::pair<const TypeInfo*, std::vector<std::size_t>>> indexed_;
  const std::vector<std::size_t> no_places_;
  std::vector<EntityId> pending_starts_;
  std::vector<EntityId> starts_scratch_;
  std::vector<EntityId> destroy_queue_;
  std::vector<EntityId> destroy_scratch_;
  std::vector<Object*> dead_scratch_;
  std::vector<EntityId> deferred_creation_;
  // Emptied lists of ended scopes, their room kept for the next: a scene load ends a scope
  // for every template it copies, and hooks that copy more end theirs inside it.
  std::vector<std::vector<EntityId>> spare_deferred_;
  // The components whose held-back hooks are being run, a stack shared by RunCreationHooks,
  // OnActiveChanged and the calls their hooks make in turn: each takes the part above what it
  // found and gives it back, so a scene load does not make two lists for every tree it runs
  // the hooks of.
  std::vector<Ref<Component>> creation_stack_;
  // The objects whose activity OnActiveChanged changed (and whether they came active), a stack
  // shared the same way.
  std::vector<std::pair<Object*, bool>> active_changes_;
  // The receivers of the messages being sent (SendMessage), a stack shared the same way.
  std::vector<Ref<Component>> message_stack_;
  int construction_depth_ = 0;
  std::uint64_t moves_ = 0;  // objects given another parent (Object::SetParent)
  int active_scene_ = 1;
  int constructing_scene_ = 0;
  bool shut_down_ = false;
  bool killed_ = false;  // no hook runs any more

  Runtime* previous_;
};

template <class F>
void Runtime::Guard(Component* c, const char* hook, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    ReportHookError(c, hook, e.what());
  } catch (...) {
    ReportHookError(c, hook, "unknown exception");
  }
}

template <class F>
void Runtime::ForEachRunning(FrameHook hook, F&& f) {
  // Read afresh at each step: a hook may change which of the later ones run.
  const PlaceSet& due = DueFor(hook);
  const std::size_t end = components_.size();
  for (std::size_t i = due.NextFrom(0); i < end && i < components_.size(); i = due.NextFrom(i + 1)) f(components_[i]);
}

template <class T, class F>
void Runtime::ForEachOfType(bool include_inactive, F&& f) const {
  const auto visit = [&](Component* c) {
    if (c && (include_inactive || c->IsActiveAndEnabled()))
      if (auto* t = dynamic_cast<T*>(c)) return f(t);
    return true;
  };
  if (const std::vector<std::size_t>* places = IndexOf(types_.FindOf<T>())) {
    for (std::size_t i : *places)
      if (!visit(components_[i])) return;
    return;
  }
  for (Component* c : components_)
    if (!visit(c)) return;
}

template <class T>
T* Runtime::FindComponent(bool include_inactive) const {
  T* found = nullptr;
  ForEachOfType<T>(include_inactive, [&](T* t) {
    found = t;
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> Runtime::FindComponents(bool include_inactive) const {
  std::vector<T*> out;
  ForEachOfType<T>(include_inactive, [&](T* t) {
    out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace eng
