/*
 * Carries out a component's requests by passing them to its object or to the runtime it reaches
 * through that object; the enabled flag is the only state changed directly here. Delayed calls and
 * routines are filed under the component's Id, and the same Id later finds them for cancelling,
 * queries and stopping. The object pointer starts null and is followed untested, so names,
 * scheduling and enabling need a component already attached to an object.
 */
#include "engine/core/component.h"

#include <initializer_list>

#include "engine/core/object.h"
#include "engine/core/runtime.h"

namespace eng {

const std::string& Component::GetName() const { return object_->GetName(); }
void Component::SetName(std::string name) { object_->SetName(std::move(name)); }
// Until a type is set this gives "Component", since TypeName() is static and does not dispatch to
// the derived class.
const char* Component::KindName() const { return type_ ? type_->Name().c_str() : TypeName(); }

Ref<Object> Component::ObjectRef() const { return Ref<Object>(object_); }
Transform& Component::GetTransform() const { return object_->GetTransform(); }
Runtime& Component::GetRuntime() const { return object_->GetRuntime(); }

bool Component::IsActiveAndEnabled() const { return enabled_ && object_->ActiveInHierarchy(); }

// Setting the present value returns early and does not reach the runtime. The flag changes before
// the runtime is called, so IsActiveAndEnabled() already gives the new answer there.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Runtime& rt = GetRuntime();
  rt.NoteDue(this);
  if (enabled)
    rt.EnableIfDue(this);
  else
    rt.DisableIfDue(this);
}

void Component::Invoke(std::string name, float delay, CallClock clock) {
  Runtime& rt = GetRuntime();
  const Clock& c = rt.GetClock();
  // The current time must come from the clock whose queue takes the call: at game time 10, a Game
  // call with delay 2 is handed over as 10 and 2.
  rt.Delayed(clock).Add(Id(), std::move(name), clock == CallClock::Game ? c.TimeExact() : c.RealTimeExact(), delay);
}

void Component::InvokeRepeating(std::string name, float delay, float period, CallClock clock) {
  Runtime& rt = GetRuntime();
  const Clock& c = rt.GetClock();
  rt.Delayed(clock).AddRepeating(Id(), std::move(name), clock == CallClock::Game ? c.TimeExact() : c.RealTimeExact(),
                                 delay, period);
}

void Component::CancelInvoke(std::string_view name) {
  for (CallClock clock : {CallClock::Game, CallClock::Real}) GetRuntime().Delayed(clock).Cancel(Id(), name);
}
void Component::CancelInvoke() {
  for (CallClock clock : {CallClock::Game, CallClock::Real}) GetRuntime().Delayed(clock).CancelAll(Id());
}
bool Component::IsInvoking(std::string_view name) const {
  Runtime& rt = GetRuntime();
  return rt.Delayed(CallClock::Game).IsPending(Id(), name) || rt.Delayed(CallClock::Real).IsPending(Id(), name);
}
bool Component::IsInvoking() const {
  Runtime& rt = GetRuntime();
  return rt.Delayed(CallClock::Game).IsPending(Id()) || rt.Delayed(CallClock::Real).IsPending(Id());
}

bool Component::CallMethod(std::string_view name, const Value& arg) {
  return GetRuntime().CallMethod(this, name, arg, true);
}

// Only the object's activity is tested, so a disabled component on an active object can still
// start routines. Id 0 means nothing started.
RoutineId Component::StartRoutine(Routine routine) {
  if (!object_->ActiveInHierarchy()) {
    LogError("a routine cannot start on an inactive object", GetName());
    return 0;
  }
  return GetRuntime().Routines().Start(std::move(routine), Id(), object_->Id());
}

RoutineId Component::StartRoutine(std::string_view method_name, const Value& arg) {
  const MethodInfo* m = type_->FindMethod(method_name);
  if (!m || !m->routine) {
    LogError("the type " + type_->Name() + " has no routine " + std::string(method_name), GetName());
    return 0;
  }
  // The argument is converted to the kind the method declares before the routine is made.
  Value coerced;
  if (!CoerceValue(arg, m->arg, coerced)) {
    LogError("the routine " + type_->Name() + "." + m->name + " takes " + ValueKindName(m->arg), GetName());
    return 0;
  }
  // The routine is made first; the overload then checks that the object is active, so this can
  // still return 0.
  return StartRoutine(m->routine(*this, coerced));
}

void Component::StopRoutine(RoutineId id) { GetRuntime().Routines().Stop(id); }
void Component::StopAllRoutines() { GetRuntime().Routines().StopAllOf(Id()); }

}  // namespace eng
