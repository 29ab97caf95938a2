#pragma once
// Component lookups the toolkit makes on every touch and layout: by the registered type each
// component carries, a few pointer compares a component, instead of a dynamic cast (which
// also compares type names). They find what GetComponent<T> would: registered types follow
// the classes' own bases (each component type declares its base), so a component is
// registered as a T exactly when it is one.

#include "engine/core/runtime.h"

namespace eng {

// T's registration in the object's runtime; none when no T was ever made there.
template <class T>
const TypeInfo* RegisteredTypeOf(const Object& object) {
  return RuntimeTypes(object.GetRuntime()).FindOf<T>();
}

// The first component of `type` on the object (type: RegisteredTypeOf<T>).
template <class T>
T* FirstOfType(const Object& object, const TypeInfo* type) {
  if (!type) return nullptr;
  for (Component* c : object.Components())
    if (c->Type().IsA(type)) return static_cast<T*>(c);
  return nullptr;
}

// The first T on the object or on its nearest ancestor with one.
template <class T>
T* NearestAbove(const Object* object) {
  if (!object) return nullptr;
  const TypeInfo* type = RegisteredTypeOf<T>(*object);
  if (!type) return nullptr;
  for (const Object* o = object; o; o = o->Parent())
    if (T* found = FirstOfType<T>(*o, type)) return found;
  return nullptr;
}

}  // namespace eng
