/*
 * Answers lookups over types linked to their bases by pointers, and over the table of registered
 * types. A search by name starts at the type itself and climbs to its root, so the first match is
 * the most-derived one, and a miss gives null. The full field list relies on that same search to
 * drop overridden entries.
 */
#include "engine/core/type_registry.h"

#include <algorithm>

#include "engine/core/component.h"

namespace eng {

bool TypeInfo::IsA(const TypeInfo* other) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    if (t == other) return true;
  return false;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& m : t->methods_)
      if (m.name == name) return &m;
  return nullptr;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base_)
    for (const auto& f : t->fields_)
      if (f.name == name) return &f;
  return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base_) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain runs from derived to root, so walking it backwards puts base fields first. A name
  // registered in both appears once, at the derived type's place.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields_)
      if (FindField(f.name) == &f) out.push_back(&f);  // an override replaces its base field
  return out;
}

std::unique_ptr<Component> TypeInfo::Create() const { return factory_ ? factory_() : nullptr; }

TypeRegistry::TypeRegistry() { Add<Component>(); }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto it = by_name_.find(std::string(name));
  return it == by_name_.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::Names() const {
  std::vector<std::string> out;
  for (const auto& [name, info] : by_name_) out.push_back(name);
  // A hash map has no fixed order; sorting keeps the result repeatable.
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace eng
