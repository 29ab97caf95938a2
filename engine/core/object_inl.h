/*
 * Adds, finds and gathers components by C++ type, on an object, down its subtree or up its
 * ancestors. Adding registers the type and then goes through AddComponentImpl; lookups use
 * dynamic_cast, so asking for a base class also finds derived components. When inactive objects
 * are excluded, a downward search drops such an object with its whole subtree, while an upward one
 * passes over it and climbs on.
 */
#pragma once
// Template members of Object (included by object.h).

#include <memory>

namespace eng {

// A free function, so that these templates need no definition of Runtime.
TypeRegistry& RuntimeTypes(Runtime& runtime);

template <class T>
const TypeInfo& Object::RegisteredType() {
  return RuntimeTypes(*runtime_).Add<T>();
}

template <class T>
T* Object::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  const TypeInfo& type = RegisteredType<T>();
  return static_cast<T*>(AddComponentImpl(std::make_unique<T>(), type));
}

template <class T>
T* Object::GetComponent() const {
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c)) return t;
  return nullptr;
}

template <class T>
T* Object::GetOrAddComponent() {
  if (T* t = GetComponent<T>()) return t;
  return AddComponent<T>();
}

template <class T>
std::vector<T*> Object::GetComponents() const {
  std::vector<T*> out;
  for (Component* c : components_)
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  return out;
}

template <class F>
void Object::VisitSubtree(F&& visit) {
  visit(this);
  // The size is read afresh each turn, so children appended by the visitor are visited too. The
  // visitor must not remove children, since that shifts the later indexes. It is passed on as an
  // lvalue, so one visitor with its state serves the whole subtree.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->VisitSubtree(visit);
}

template <class T>
T* Object::GetComponentInChildren(bool include_inactive) {
  T* found = nullptr;
  auto search = [&](auto& self, Object* o) -> void {
    // Once something is found, the calls still to come for siblings return here at once.
    if (found || (!include_inactive && !o->ActiveInHierarchy())) return;
    if ((found = o->GetComponent<T>())) return;
    for (Object* c : o->children_) self(self, c);
  };
  search(search, this);
  return found;
}

template <class T>
std::vector<T*> Object::GetComponentsInChildren(bool include_inactive) {
  std::vector<T*> out;
  auto search = [&](auto& self, Object* o) -> void {
    if (!include_inactive && !o->ActiveInHierarchy()) return;
    for (Component* c : o->components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    for (Object* c : o->children_) self(self, c);
  };
  search(search, this);
  return out;
}

template <class T>
T* Object::GetComponentInParent(bool include_inactive) {
  for (Object* o = this; o; o = o->parent_) {
    if (!include_inactive && !o->ActiveInHierarchy()) continue;
    if (T* t = o->GetComponent<T>()) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Object::GetComponentsInParent(bool include_inactive) {
  std::vector<T*> out;
  for (Object* o = this; o; o = o->parent_) {
    if (!include_inactive && !o->ActiveInHierarchy()) continue;
    for (Component* c : o->components_)
      if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace eng
