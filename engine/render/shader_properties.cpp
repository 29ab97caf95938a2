/*
 * Stores each value as a variant under its name and converts on reading, not on writing. The typed
 * getters go through Find and test the held type, so a missing name and an unusable kind end in
 * the same fallback; only colours and 4-vectors cross over, component by component.
 */
#include "engine/render/shader_properties.h"

namespace eng {

std::string_view ShaderPropertyKindName(ShaderPropertyKind kind) {
  switch (kind) {
    case ShaderPropertyKind::Float:
      return "float";
    case ShaderPropertyKind::Color:
      return "colour";
    case ShaderPropertyKind::Vector:
      return "vector";
    case ShaderPropertyKind::Texture:
      return "texture";
  }
  return "?";
}

void ShaderProperties::Set(std::string_view name, Value value) {
  auto it = values_.find(name);
  if (it == values_.end()) {
    // A string is built only for a new name; the map's transparent comparison lets find take the
    // view directly.
    values_.emplace(std::string(name), value);
  } else {
    it->second = value;
  }
}

const ShaderProperties::Value* ShaderProperties::Find(std::string_view name) const {
  auto it = values_.find(name);
  return it == values_.end() ? nullptr : &it->second;
}

float ShaderProperties::GetFloat(std::string_view name, float fallback) const {
  const Value* value = Find(name);
  const float* f = value ? std::get_if<float>(value) : nullptr;
  return f ? *f : fallback;
}

Color ShaderProperties::GetColor(std::string_view name, const Color& fallback) const {
  const Value* value = Find(name);
  if (value == nullptr) return fallback;
  if (const Color* c = std::get_if<Color>(value)) return *c;
  if (const Vec4* v = std::get_if<Vec4>(value)) return {v->x, v->y, v->z, v->w};
  return fallback;
}

Vec4 ShaderProperties::GetVector(std::string_view name, const Vec4& fallback) const {
  const Value* value = Find(name);
  if (value == nullptr) return fallback;
  if (const Vec4* v = std::get_if<Vec4>(value)) return *v;
  if (const Color* c = std::get_if<Color>(value)) return {c->r, c->g, c->b, c->a};
  return fallback;
}

const Image* ShaderProperties::GetTexture(std::string_view name) const {
  const Value* value = Find(name);
  const Image* const* texture = value ? std::get_if<const Image*>(value) : nullptr;
  // Null covers three cases: the name is unset, it holds another kind, or a null texture was set.
  // KindOf tells them apart.
  return texture ? *texture : nullptr;
}

std::optional<ShaderPropertyKind> ShaderProperties::KindOf(std::string_view name) const {
  const Value* value = Find(name);
  if (value == nullptr) return std::nullopt;
  // Relies on the variant listing its types in the enum's order: Vec4 is alternative 2 and Vector
  // is enumerator 2. Reordering only one of them would report wrong kinds.
  return static_cast<ShaderPropertyKind>(value->index());
}

void ShaderProperties::Remove(std::string_view name) {
  auto it = values_.find(name);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace eng
