#pragma once
// Component types by name: factories for content files, the fields a file may set, and
// the methods callable by name. A call by name reaches the most-derived registration of
// that name, even where C++ would call a base version (a per-type table, not virtuals).
//
// A component type declares itself with ENG_COMPONENT(Type, Base) and may describe its
// fields and methods in `static void Describe(eng::TypeBuilder<Type>& b)`.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/overrides.h"
#include "engine/core/value.h"
#include "engine/sched/routine.h"

namespace eng {

class Component;

// The per-frame hooks a component type overrides; the frame loop calls no other.
enum FrameHook : unsigned { kFixedStepHook = 1u, kFrameHook = 2u, kAfterFrameHook = 4u };



struct MethodInfo {
  std::string name;
  ValueKind arg = ValueKind::None;
  std::function<void(Component&, const Value&)> call;  // plain methods
  std::function<Routine(Component&, const Value&)> routine;  // methods that are routines
};

struct FieldInfo {
  std::string name;
  // Sets the field from content; false with `error` filled when the value does not fit.
  std::function<bool(Component&, const nlohmann::json&, FieldContext&, std::string& error)> read;
  std::function<nlohmann::json(const Component&)> write;
  // Carries the value into a copy (null: a copy starts with the type's default).
  std::function<void(const Component& from, Component& to, const RefRemap&)> copy;
};

class TypeInfo {
 public:
  TypeInfo(std::string name, const TypeInfo* base) : name_(std::move(name)), base_(base) {}
  const std::string& Name() const { return name_; }
  const TypeInfo* Base() const { return base_; }
  bool IsA(const TypeInfo* other) const;
  // Searches this type, then its bases.
  const MethodInfo* FindMethod(std::string_view name) const;
  const FieldInfo* FindField(std::string_view name) const;
  // Every field, base types' first.
  std::vector<const FieldInfo*> AllFields() const;
  bool CanCreate() const { return static_cast<bool>(factory_); }
  std::unique_ptr<Component> Create() const;
  bool Runs(FrameHook hook) const { return (frame_hooks_ & hook) != 0; }
  // The runtime keeps a list of the live components of this type (and of types derived from
  // it), so a scene-wide query for it costs what it finds rather than a look at every component.
  bool Indexed() const { return indexed_; }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  const TypeInfo* base_;
  std::function<std::unique_ptr<Component>()> factory_;
  unsigned frame_hooks_ = kFixedStepHook | kFrameHook | kAfterFrameHook;
  bool indexed_ = false;
  std::vector<MethodInfo> methods_;
  std::vector<FieldInfo> fields_;
};

class TypeRegistryError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // Registers a method callable by name: void or Routine, with no argument or one of
  // the kinds of Value. A later registration of the same name in a derived type wins.
  template <class C, class R>
  TypeBuilder& Method(std::string name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    return AddMethod<R>(std::move(name), ValueKind::None,
                        [fn](Component& c, const Value&) -> R { return (static_cast<T&>(c).*fn)(); });
  }
  template <class C, class R, class A>
  TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    return AddMethod<R>(std::move(name), KindOfType<Arg>(), [fn](Component& c, const Value& v) -> R {
      return (static_cast<T&>(c).*fn)(std::get<Arg>(v));
    });
  }

  // Registers a field that content files set and copies carry.
  template <class C, class F>
  TypeBuilder& Field(std::string name, F C::*member, bool copied = true) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component& c, const nlohmann::json& j, FieldContext& ctx, std::string& error) {
      return FieldCodec<F>::Read(static_cast<T&>(c).*member, j, ctx, error);
    };
    f.write = [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const T&>(c).*member); };
    if (copied) {
      f.copy = [member](const Component& from, Component& to, const RefRemap& remap) {
        F value = static_cast<const T&>(from).*member;
        FieldCodec<F>::Remap(value, remap);
        static_cast<T&>(to).*member = std::move(value);
      };
    }
    Replace(info_.fields_, std::move(f));
    return *this;
  }

  // For types that are few but looked up often (cameras): see TypeInfo::Indexed.
  TypeBuilder& Indexed() {
    info_.indexed_ = true;
    return *this;
  }

 private:
  template <class R, class F>
  TypeBuilder& AddMethod(std::string name, ValueKind arg, F invoke) {
    MethodInfo m;
    m.name = std::move(name);
    m.arg = arg;
    if constexpr (std::is_same_v<R, Routine>) {
      m.routine = std::move(invoke);
    } else {
      static_assert(std::is_void_v<R>, "a method callable by name returns void or Routine");
      m.call = std::move(invoke);
    }
    Replace(info_.methods_, std::move(m));
    return *this;
  }
  template <class V>
  static void Replace(std::vector<V>& list, V item) {
    for (auto& existing : list)
      if (existing.name == item.name) {
        existing = std::move(item);
        return;
      }
    list.push_back(std::move(item));
  }
  TypeInfo& info_;
};

class TypeRegistry {
 public:
  TypeRegistry();

  // Registers T (and its bases first). Registering a type twice returns the first.
  template <class T>
  const TypeInfo& Add() {
    auto it = by_type_.find(std::type_index(typeid(T)));
    if (it != by_type_.end()) return *it->second;
    const TypeInfo* base = nullptr;
    if constexpr (!std::is_same_v<typename T::BaseComponent, void>) base = &Add<typename T::BaseComponent>();
    // A type without its own declaration would take its base's name and hooks.
    static_assert(std::is_same_v<typename T::DeclaredComponent, T>, "a component type needs its own ENG_COMPONENT");
    auto info = std::make_unique<TypeInfo>(T::TypeName(), base);
    info->frame_hooks_ = T::OwnFrameHooks();
    if (by_name_.count(info->Name()))
      throw TypeRegistryError("two component types are named " + info->Name());
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
      info->factory_ = [] { return std::unique_ptr<Component>(new T()); };
    if constexpr (requires(TypeBuilder<T>& b) { T::Describe(b); }) {
      TypeBuilder<T> builder(*info);
      T::Describe(builder);
    }
    const TypeInfo* raw = info.get();
    by_type_[std::type_index(typeid(T))] = raw;
    by_name_[raw->Name()] = raw;
    owned_.push_back(std::move(info));
    return *raw;
  }

  const TypeInfo* Find(std::string_view name) const;
  // T's registration, or none.
  template <class T>
  const TypeInfo* FindOf() const {
    auto it = by_type_.find(std::type_index(typeid(T)));
    return it != by_type_.end() ? it->second : nullptr;
  }
  std::vector<std::string> Names() const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> owned_;
  std::unordered_map<std::type_index, const TypeInfo*> by_type_;
  std::unordered_map<std::string, const TypeInfo*> by_name_;
};

}  // namespace eng

// Inside a component class: its registered name and its base component type.
#define ENG_COMPONENT(Type, Base)                 \
 public:                                          \
  using BaseComponent = Base;                     \
  static const char* TypeName() { return #Type; } \
  ENG_COMPONENT_DECLARED(Type)                    \
                                                  \
 private:

// The part of a declaration a type with a name of its own making (a template) still needs:
// that it is declared for itself, and which frame hooks it overrides.
#define ENG_COMPONENT_DECLARED(Type)                                                                  \
  using DeclaredComponent = Type;                                                                     \
  static unsigned OwnFrameHooks() {                                                                   \
    return (::eng::OverridesOf<::eng::Component>(&Type::OnFixedStep) ? ::eng::kFixedStepHook : 0u) |  \
           (::eng::OverridesOf<::eng::Component>(&Type::OnFrame) ? ::eng::kFrameHook : 0u) |          \
           (::eng::OverridesOf<::eng::Component>(&Type::OnAfterFrame) ? ::eng::kAfterFrameHook : 0u); \
  }
