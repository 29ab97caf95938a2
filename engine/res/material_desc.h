#pragma once
// The material file ("<path>.material.json") as data; the render module makes its
// materials from it.
//   {"shader": "Custom/CanvasCleanEffectSave",
//    "properties": {"_Color": [1, 1, 1, 1], "_Progress": 0, "_MainTex": "Textures/bg"},
//    "renderQueue": 3001}
// A property is a number, a vector of 4 numbers (colours too), or a texture resource path
// (null for none). The render queue is optional (the shader's by default).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/types.h"
#include "engine/res/asset_kinds.h"

namespace eng {

struct MaterialProperty {
  enum class Kind { Float, Vector, Texture };
  std::string name;
  Kind kind = Kind::Float;
  float number = 0;
  Vec4 vector{0};
  std::optional<std::string> texture;  // the texture's resource path; none: null (no texture)
};

// The highest render queue a material file may name.
inline constexpr int kMaxMaterialRenderQueue = 5000;

struct MaterialDesc {
  std::string shader;
  std::vector<MaterialProperty> properties;  // in name order
  std::optional<int> render_queue;
};

// Reads and checks the file (textures must exist); nullopt after faults.
std::optional<MaterialDesc> ReadMaterialDesc(const LoadSource& source);
// The same for the file's document, already read.
std::optional<MaterialDesc> ReadMaterialDesc(const LoadSource& source, const nlohmann::json& doc);
// The same, shared: a file unchanged since it was read in this runtime is neither read nor
// checked again (ContentCache), but the textures it names are, at every call, since they may
// have gone since. None after faults.
std::shared_ptr<const MaterialDesc> ReadSharedMaterialDesc(const LoadSource& source);

}  // namespace eng
