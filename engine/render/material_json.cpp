// Material::FromJson: materials described in content files.

#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/res/material_desc.h"

namespace eng {
namespace {

// A checked property waiting to be applied. A float travels in `vector.x`, colours and vectors use
// all of `vector`, and `texture` stays null for a JSON null.
struct PendingValue {
  std::string name;
  ShaderPropertyKind kind;
  Vec4 vector{0.0f};
  Texture* texture = nullptr;
};

// Accepts exactly four numbers. On failure `out` may be partly written: [1, 2, "x", 4] sets the
// first two components and then returns false, so the caller must discard it.
bool ReadVector(const nlohmann::json& value, Vec4& out) {
  if (!value.is_array() || value.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    out[static_cast<int>(i)] = value[i].get<float>();
  }
  return true;
}

// One property checked against the shader's declaration; false with `error` set.
bool ReadProperty(const Shader2D& shader, const std::string& key, const nlohmann::json& value,
                  const Material::TextureLookup& textures, PendingValue& out, std::string& error) {
  // The path has no material name in it; MakeFromJson puts that in front of whatever error is
  // returned here.
  const std::string at = "/properties/" + key;
  const ShaderPropertyDecl* decl = shader.FindProperty(key);
  if (decl == nullptr) {
    error = at + ": shader \"" + shader.Name() + "\" has no property \"" + key + "\"";
    return false;
  }
  out.name = key;
  out.kind = decl->kind;
  const std::string kind(ShaderPropertyKindName(decl->kind));
  // A `break` means the value has the wrong type and leads to the shared message below the switch;
  // success returns directly from its case.
  switch (decl->kind) {
    case ShaderPropertyKind::Float:
      if (!value.is_number()) break;
      out.vector.x = value.get<float>();
      return true;
    case ShaderPropertyKind::Color:
    case ShaderPropertyKind::Vector:
      if (!ReadVector(value, out.vector)) break;
      return true;
    case ShaderPropertyKind::Texture:
      // An explicit null is valid and differs from leaving the key out: it is still applied, as a
      // texture set to none.
      if (value.is_null()) return true;
      if (!value.is_string()) break;
      // An empty lookup function counts as finding nothing, so any texture path then fails with
      // the error below rather than calling an empty std::function.
      out.texture = textures ? textures(value.get<std::string>()) : nullptr;
      if (out.texture == nullptr) {
        error = at + ": no texture \"" + value.get<std::string>() + "\"";
        return false;
      }
      return true;
  }
  error = at + ": expected a " + kind +
          (decl->kind == ShaderPropertyKind::Float     ? " (a number)"
           : decl->kind == ShaderPropertyKind::Texture ? " (a texture path or null)"
                                                       : " ([4 numbers])");
  return false;
}

}  // namespace

Material* Material::FromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                             const TextureLookup& textures, std::string& error) {
  // The material enters the store only after parsing succeeds; on failure `error` is already
  // filled in and the store is untouched.
  std::unique_ptr<Material> made = MakeFromJson(rt, json, std::move(name), textures, error);
  return made ? static_cast<Material*>(rt.Store().Insert(std::move(made))) : nullptr;
}

std::unique_ptr<Material> Material::MakeFromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                                                 const TextureLookup& textures, std::string& error) {
  // Built before anything else because `name` is moved into the material later, while every error
  // needs it.
  const std::string prefix = "material \"" + name + "\": ";
  if (!json.is_object()) {
    error = prefix + "expected an object";
    return nullptr;
  }
  for (const auto& [key, value] : json.items()) {
    // Unknown members are refused, so a misspelling such as "renderqueue" is reported instead of
    // silently leaving the default in place.
    if (key != "shader" && key != "properties" && key != "renderQueue") {
      error = prefix + "/" + key + ": unknown member";
      return nullptr;
    }
  }
  const auto shader_it = json.find("shader");
  if (shader_it == json.end() || !shader_it->is_string()) {
    error = prefix + "/shader: expected a shader name";
    return nullptr;
  }
  const Shader2D* shader = FindShader(rt, shader_it->get<std::string>());
  if (shader == nullptr) {
    error = prefix + "/shader: no shader named \"" + shader_it->get<std::string>() + "\"";
    return nullptr;
  }
  int queue = -1;  // the shader's
  if (const auto it = json.find("renderQueue"); it != json.end()) {
    // The range is tested as long long before narrowing to int; otherwise 4294967296 could wrap to
    // 0 and pass. A number written as 2000.0 is a float to the JSON library and is refused.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMaxMaterialRenderQueue) {
      error = prefix + "/renderQueue: expected a whole number 0.." + std::to_string(kMaxMaterialRenderQueue);
      return nullptr;
    }
    queue = it->get<int>();
  }
  // Values are collected first and applied after the loop, so no half-filled material exists while
  // later properties can still fail.
  std::vector<PendingValue> values;
  if (const auto props = json.find("properties"); props != json.end()) {
    if (!props->is_object()) {
      error = prefix + "/properties: expected an object";
      return nullptr;
    }
    for (const auto& [key, value] : props->items()) {
      PendingValue pending;
      if (!ReadProperty(*shader, key, value, textures, pending, error)) {
        // Gives messages such as: material "Rock": /properties/_MainTex: no texture "a.png".
        error = prefix + error;
        return nullptr;
      }
      values.push_back(std::move(pending));
    }
  }
  // Made only once the whole description has passed, so a fault leaves nothing behind.
  std::unique_ptr<Material> material(new Material(shader, std::move(name)));
  // Passing -1 when the key was absent leaves the material following its shader's queue, even
  // after a later SetShader.
  material->SetRenderQueue(queue);
  for (const PendingValue& v : values) {
    // The kinds come from the shader's declaration, not from the JSON type, so four numbers become
    // a colour or a vector as declared.
    switch (v.kind) {
      case ShaderPropertyKind::Float:
        material->SetFloat(v.name, v.vector.x);
        break;
      case ShaderPropertyKind::Color:
        material->SetColor(v.name, Color(v.vector));
        break;
      case ShaderPropertyKind::Vector:
        material->SetVector(v.name, v.vector);
        break;
      case ShaderPropertyKind::Texture:
        material->SetTexture(v.name, v.texture);
        break;
    }
  }
  return material;
}

}  // namespace eng
