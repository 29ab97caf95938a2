#pragma once
// The argument of a call or message by name: none, bool, int, float, text,
// 2- and 3-vector, or an object handle.

#include <string>
#include <variant>

#include "engine/core/ref.h"
#include "engine/math/types.h"

namespace eng {

class Object;

enum class ValueKind { None, Bool, Int, Float, Text, Vec2, Vec3, Object };

using Value = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Ref<Object>>;

inline ValueKind KindOf(const Value& v) { return static_cast<ValueKind>(v.index()); }
const char* ValueKindName(ValueKind kind);

template <class A>
constexpr ValueKind KindOfType() {
  using D = std::remove_cvref_t<A>;
  if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
  else if constexpr (std::is_same_v<D, int>) return ValueKind::Int;
  else if constexpr (std::is_same_v<D, float>) return ValueKind::Float;
  else if constexpr (std::is_same_v<D, std::string>) return ValueKind::Text;
  else if constexpr (std::is_same_v<D, Vec2>) return ValueKind::Vec2;
  else if constexpr (std::is_same_v<D, Vec3>) return ValueKind::Vec3;
  else if constexpr (std::is_same_v<D, Ref<Object>>) return ValueKind::Object;
  else static_assert(sizeof(D) == 0, "not a kind a call by name can carry");
}

// Converts `v` for a parameter of kind `want`. Only an int widens to a float; anything
// else must match exactly. Returns false when it cannot.
bool CoerceValue(const Value& v, ValueKind want, Value& out);

}  // namespace eng
