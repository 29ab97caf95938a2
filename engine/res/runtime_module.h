#pragma once
// Engine modules that exist once per runtime (resources, scenes) without the runtime
// knowing their types: ModuleOf<T>(rt) makes T(rt) on first use and keeps it in an entity
// of the runtime's slot store, so it goes when the runtime goes.
//
// A module's destructor runs while the runtime's store is torn down, after the log, the
// type registry and the systems are gone: it must not reach the runtime.

#include <memory>
#include <typeindex>

namespace eng {

class Runtime;

namespace detail {
void* FindModule(const Runtime& rt, std::type_index type);
void AddModule(Runtime& rt, std::type_index type, std::shared_ptr<void> module);
}  // namespace detail

template <class T>
T& ModuleOf(Runtime& rt) {
  if (void* found = detail::FindModule(rt, typeid(T))) return *static_cast<T*>(found);
  auto module = std::make_shared<T>(rt);
  T* raw = module.get();
  detail::AddModule(rt, typeid(T), std::move(module));
  return *raw;
}

}  // namespace eng
