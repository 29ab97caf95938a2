// Material::FromJson: materials described in content files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/res/material_desc.h"

namespace eng {
namespace {

// Turns a material description, either JSON or a MaterialDesc, into a Material in two phases:
// check everything, then build. AsProperty puts JSON values into the form a MaterialDesc already
// holds, so both entry points share ResolveProperty, which matches a value to the shader's
// declaration and looks up its texture. Results wait as PendingValue entries, and only when all
// have passed is the material made and filled by SetValues. FromJson adds the insertion into the
// runtime's store.
struct PendingValue {
  std::string_view name;  // lives as long as the description it was read from
  ShaderPropertyKind kind;
  Vec4 vector{0.0f};
  Texture* texture = nullptr;
};

// On failure `out` may be half written: [1, 2, "x", 4] stores 1 and 2 before returning false, so
// use it only after true.
bool ReadVector(const nlohmann::json& value, Vec4& out) {
  if (!value.is_array() || value.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (!value[i].is_number()) return false;
    out[static_cast<int>(i)] = value[i].get<float>();
  }
  return true;
}

// A property's value as a description holds it; none for a value that is no number, no 4
// numbers, no texture path and not null.
std::optional<MaterialProperty> AsProperty(const nlohmann::json& value) {
  MaterialProperty p;
  if (value.is_number()) {
    p.number = value.get<float>();
  } else if (ReadVector(value, p.vector)) {
    p.kind = MaterialProperty::Kind::Vector;
  } else if (value.is_string() || value.is_null()) {
    // Null and a string share the texture kind; null leaves `texture` empty, which ResolveProperty
    // accepts as no texture, without a lookup.
    p.kind = MaterialProperty::Kind::Texture;
    if (value.is_string()) p.texture = value.get<std::string>();
  } else {
    return std::nullopt;
  }
  return p;
}

// One property checked against the shader's declaration; false with `error` set. The texture
// it names is loaded here, in the order of the properties.
bool ResolveProperty(const Shader2D& shader, std::string_view key, const MaterialProperty* given,
                     const Material::TextureLookup& textures, PendingValue& out, std::string& error) {
  auto at = [&key] { return "/properties/" + std::string(key); };
  const ShaderPropertyDecl* decl = shader.FindProperty(key);
  if (decl == nullptr) {
    error = at() + ": shader \"" + shader.Name() + "\" has no property \"" + std::string(key) + "\"";
    return false;
  }
  out.name = key;
  out.kind = decl->kind;
  using Given = MaterialProperty::Kind;
  switch (decl->kind) {
    case ShaderPropertyKind::Float:
      // A mismatch breaks out to the shared message below the switch. `given` is null when
      // AsProperty could not read the JSON value, so it is tested before its kind.
      if (!given || given->kind != Given::Float) break;
      out.vector.x = given->number;
      return true;
    case ShaderPropertyKind::Color:
    case ShaderPropertyKind::Vector:
      if (!given || given->kind != Given::Vector) break;
      out.vector = given->vector;
      return true;
    case ShaderPropertyKind::Texture:
      if (!given || given->kind != Given::Texture) break;
      if (!given->texture) return true;
      // Calling an empty std::function would throw, so without a lookup a named texture counts as
      // not found.
      out.texture = textures ? textures(*given->texture) : nullptr;
      if (out.texture == nullptr) {
        error = at() + ": no texture \"" + *given->texture + "\"";
        return false;
      }
      return true;
  }
  error = at() + ": expected a " + std::string(ShaderPropertyKindName(decl->kind)) +
          (decl->kind == ShaderPropertyKind::Float     ? " (a number)"
           : decl->kind == ShaderPropertyKind::Texture ? " (a texture path or null)"
                                                       : " ([4 numbers])");
  return false;
}

std::string Prefix(const std::string& name) { return "material \"" + name + "\": "; }

// Chooses the setter by the declared kind: Color and Vector values both arrive as four numbers,
// and only the shader tells them apart. A Float travels in vector.x.
void SetValues(Material& material, const std::vector<PendingValue>& values) {
  for (const PendingValue& v : values) {
    switch (v.kind) {
      case ShaderPropertyKind::Float:
        material.SetFloat(v.name, v.vector.x);
        break;
      case ShaderPropertyKind::Color:
        material.SetColor(v.name, Color(v.vector));
        break;
      case ShaderPropertyKind::Vector:
        material.SetVector(v.name, v.vector);
        break;
      case ShaderPropertyKind::Texture:
        material.SetTexture(v.name, v.texture);
        break;
    }
  }
}

}  // namespace

Material* Material::FromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                             const TextureLookup& textures, std::string& error) {
  // On a fault `made` is null, `error` is set and nothing is inserted; otherwise ownership passes
  // to the store and the caller gets a plain pointer.
  std::unique_ptr<Material> made = MakeFromJson(rt, json, std::move(name), textures, error);
  return made ? static_cast<Material*>(rt.Store().Insert(std::move(made))) : nullptr;
}

std::unique_ptr<Material> Material::MakeFromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                                                 const TextureLookup& textures, std::string& error) {
  const std::string prefix = Prefix(name);
  if (!json.is_object()) {
    error = prefix + "expected an object";
    return nullptr;
  }
  for (const auto& [key, value] : json.items()) {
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
  // Found before the properties are read, because they are checked against its declarations.
  const Shader2D* shader = FindShader(rt, shader_it->get<std::string>());
  if (shader == nullptr) {
    error = prefix + "/shader: no shader named \"" + shader_it->get<std::string>() + "\"";
    return nullptr;
  }
  int queue = -1;  // the shader's
  if (const auto it = json.find("renderQueue"); it != json.end()) {
    // The type test comes first, so 5.0 is refused as a floating-point number. The range is tested
    // on a long long because 4294967296 narrowed to int would typically read as 0 and pass.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kMaxMaterialRenderQueue) {
      error = prefix + "/renderQueue: expected a whole number 0.." + std::to_string(kMaxMaterialRenderQueue);
      return nullptr;
    }
    queue = it->get<int>();
  }
  std::vector<PendingValue> values;
  if (const auto props = json.find("properties"); props != json.end()) {
    if (!props->is_object()) {
      error = prefix + "/properties: expected an object";
      return nullptr;
    }
    for (auto it = props->begin(); it != props->end(); ++it) {
      // `given` lasts for one turn of the loop. `pending` copies its numbers or texture pointer,
      // and its name views the key inside `json`.
      const std::optional<MaterialProperty> given = AsProperty(it.value());
      PendingValue pending;
      if (!ResolveProperty(*shader, it.key(), given ? &*given : nullptr, textures, pending, error)) {
        // ResolveProperty gives only the place, so the whole reads: material "wall":
        // /properties/_MainTex: no texture "a.png".
        error = prefix + error;
        return nullptr;
      }
      values.push_back(pending);
    }
  }
  // Made only once the whole description has passed, so a fault leaves nothing behind.
  std::unique_ptr<Material> material(new Material(shader, std::move(name)));
  material->SetRenderQueue(queue);
  SetValues(*material, values);
  return material;
}

std::unique_ptr<Material> Material::MakeFromDesc(Runtime& rt, const MaterialDesc& desc, std::string name,
                                                 const TextureLookup& textures, std::string& error) {
  const Shader2D* shader = FindShader(rt, desc.shader);
  if (shader == nullptr) {
    error = Prefix(name) + "/shader: no shader named \"" + desc.shader + "\"";
    return nullptr;
  }
  // Sized up front so that values[i] answers to desc.properties[i]. The names view text in `desc`,
  // which must stay unchanged until SetValues has run.
  std::vector<PendingValue> values(desc.properties.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const MaterialProperty& p = desc.properties[i];
    if (!ResolveProperty(*shader, p.name, &p, textures, values[i], error)) {
      error = Prefix(name) + error;
      return nullptr;
    }
  }
  std::unique_ptr<Material> material(new Material(shader, std::move(name)));
  material->SetRenderQueue(desc.render_queue.value_or(-1));
  SetValues(*material, values);
  return material;
}

}  // namespace eng
