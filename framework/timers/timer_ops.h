#pragma once
// What the per-object timer operations share: they act on one object's timers of a kind,
// in component order, never on its children.

#include <string_view>

#include "engine/core/object.h"

template <class Timer, class F>
void ForEachTimerOf(eng::Object* target, F&& f) {
  if (!target) return;
  for (Timer* t : target->GetComponents<Timer>()) f(t);
}

// A component is named as its object, so this matches all of the object's timers or none.
template <class Timer, class F>
void ForEachTimerNamed(eng::Object* target, std::string_view name, F&& f) {
  ForEachTimerOf<Timer>(target, [&](Timer* t) {
    if (t->GetName() == name) f(t);
  });
}
