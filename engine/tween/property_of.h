#pragma once
// Builds the TweenProperty of a component's value from its getter and setter, bound to the
// component (a tween on it is dropped when the component goes).

#include "engine/core/ref.h"
#include "engine/tween/tween_property.h"

namespace eng {

template <class T, class C, class V>
TweenProperty<V> PropertyOf(C* component, V (C::*get)() const, void (C::*set)(V)) {
  Ref<C> r(component);
  return {TweenId(component), [r, get] { return (r.Get()->*get)(); }, [r, set](V v) { (r.Get()->*set)(v); }};
}

}  // namespace eng
