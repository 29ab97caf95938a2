/*
 * Names argument kinds, fits a value to the kind a parameter wants, and turns the use of a dead
 * handle into a logged exception.
 */
#include "engine/core/value.h"

#include "engine/core/log.h"

namespace eng {

const char* ValueKindName(ValueKind kind) {
  switch (kind) {
    case ValueKind::None: return "none";
    case ValueKind::Bool: return "bool";
    case ValueKind::Int: return "int";
    case ValueKind::Float: return "float";
    case ValueKind::Text: return "text";
    case ValueKind::Vec2: return "vector2";
    case ValueKind::Vec3: return "vector3";
    case ValueKind::Object: return "object";
  }
  return "?";
}

// `out` is written only on success. Int 3 becomes 3.0f for a float parameter, while float 3.0f is
// refused for an int one.
bool CoerceValue(const Value& v, ValueKind want, Value& out) {
  ValueKind have = KindOf(v);
  if (have == want) {
    out = v;
    return true;
  }
  if (have == ValueKind::Int && want == ValueKind::Float) {
    out = static_cast<float>(std::get<int>(v));
    return true;
  }
  return false;
}

[[noreturn]] void ThrowDeadReference(const char* type_name) {
  std::string text = std::string("a handle to a destroyed ") + type_name + " was used";
  LogError(text);
  throw DeadReferenceError(text);
}

}  // namespace eng
