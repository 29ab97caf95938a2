#pragma once
// A material's property values by name: floats, colours, 4-vectors and textures.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/render/image.h"

namespace eng {

enum class ShaderPropertyKind { Float, Color, Vector, Texture };

std::string_view ShaderPropertyKindName(ShaderPropertyKind kind);

class ShaderProperties {
 public:
  // A name holds one value; setting it again, of any kind, replaces it.
  void SetFloat(std::string_view name, float value) { Set(name, value); }
  void SetColor(std::string_view name, const Color& value) { Set(name, value); }
  void SetVector(std::string_view name, const Vec4& value) { Set(name, value); }
  // The texture is not owned; none is a valid value (the property is set, to nothing).
  void SetTexture(std::string_view name, const Image* texture) { Set(name, texture); }

  // Unset names, and names holding another kind, read as `fallback`; colours and 4-vectors
  // read as each other.
  float GetFloat(std::string_view name, float fallback = 0.0f) const;
  Color GetColor(std::string_view name, const Color& fallback = {}) const;
  Vec4 GetVector(std::string_view name, const Vec4& fallback = Vec4(0.0f)) const;
  const Image* GetTexture(std::string_view name) const;

  bool Has(std::string_view name) const { return values_.find(name) != values_.end(); }
  std::optional<ShaderPropertyKind> KindOf(std::string_view name) const;
  void Remove(std::string_view name);

 private:
  using Value = std::variant<float, Color, Vec4, const Image*>;
  void Set(std::string_view name, Value value);
  const Value* Find(std::string_view name) const;

  std::map<std::string, Value, std::less<>> values_;
};

}  // namespace eng
