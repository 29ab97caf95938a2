#pragma once
// Components: behaviour on scene objects. The engine calls the hooks in the order the
// frame loop and the lifecycle rules give (engine/core/runtime.h); a component is named
// as its object.

#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/core/type_registry.h"
#include "engine/core/value.h"
#include "engine/sched/delayed_calls.h"
#include "engine/sched/routine.h"

namespace eng {

class Object;
class Runtime;
class Transform;

class Component : public Entity {
 public:
  using BaseComponent = void;
  using DeclaredComponent = Component;
  static const char* TypeName() { return "Component"; }
  static unsigned OwnFrameHooks() { return 0; }  // its hooks do nothing

  Component() : Entity(Kind::Component) {}
  ~Component() override = default;

  const std::string& GetName() const override;
  void SetName(std::string name) override;  // renames the object
  const char* KindName() const override;
  const TypeInfo& Type() const { return *type_; }

  Object& GetObject() const { return *object_; }
  Ref<Object> ObjectRef() const;
  Transform& GetTransform() const;
  Runtime& GetRuntime() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, and its object active in the hierarchy.
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return started_; }

  // Calls by name on this component (the most-derived registration of the name), on game
  // time unless asked for real time. Cancelling and the queries see both clocks' calls.
  void Invoke(std::string name, float delay, CallClock clock = CallClock::Game);
  void InvokeRepeating(std::string name, float delay, float period, CallClock clock = CallClock::Game);
  void CancelInvoke(std::string_view name);
  void CancelInvoke();
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;
  // Calls the method at once; logs an error (naming the type and method) when there is
  // none or the argument does not fit. Returns whether it was called.
  bool CallMethod(std::string_view name, const Value& arg = {});

  // Routines on this component; they end when the object is deactivated or destroyed.
  RoutineId StartRoutine(Routine routine);
  RoutineId StartRoutine(std::string_view method_name, const Value& arg = {});
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

 protected:
  // Hooks. Creation and destruction run once each (destruction only if creation ran).
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedStep() {}
  virtual void OnFrame() {}
  virtual void OnAfterFrame() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnFocus(bool /*focused*/) {}
  virtual void OnPause(bool /*paused*/) {}

 private:
  friend class Runtime;
  friend class Object;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;     // the creation hook ran
  bool enable_state_ = false;  // the enable hook ran last (so disable is owed)
  bool started_ = false;
  bool start_queued_ = false;
  bool destroyed_ = false;   // the destruction hook ran
  std::size_t registry_index_ = 0;  // place in the runtime's creation-order list
};

}  // namespace eng
