/*
 * Finds shaders in the runtime's registry and keeps the property state a material lays over one
 * shader. Numeric values live in `values_`, textures with their offset and scale in `textures_`,
 * and the getters fall back to the shader's default or a neutral value. The two stores meet in
 * BoundProperties, which writes the current images into `values_` for a draw. `shader_` is never
 * null, since creating a material and changing its shader both refuse null.
 */
#include "engine/render/material.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/runtime.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// The per-runtime registry, holding the built-in shaders from the start.
struct ShaderLibrary {
  ShaderLibrary() { RegisterBuiltinShaders(registry); }
  ShaderRegistry registry;
};

}  // namespace

ShaderRegistry& Shaders(Runtime& rt) { return rt.Service<ShaderLibrary>().registry; }

const Shader2D* FindShader(Runtime& rt, std::string_view name) { return Shaders(rt).Find(name); }

Material* Material::Create(Runtime& rt, const Shader2D* shader, std::string name) {
  if (!Check(shader != nullptr, "Material \"" + name + "\": no shader")) return nullptr;
  return static_cast<Material*>(
      rt.Store().Insert(std::unique_ptr<Entity>(new Material(shader, std::move(name)))));
}

Material* Material::Create(Runtime& rt, std::string_view shader_name, std::string name) {
  const Shader2D* shader = FindShader(rt, shader_name);
  if (!Check(shader != nullptr, "Material \"" + name + "\": no shader named \"" +
                                    std::string(shader_name) + "\"")) {
    return nullptr;
  }
  return Create(rt, shader, std::move(name));
}

Material* Material::Copy(Runtime& rt, const Material& source) {
  Material* copy = Create(rt, source.shader_, source.GetName());
  copy->CopyPropertiesFrom(source);
  // The raw field is copied rather than the result of RenderQueue(), so a source at -1 gives a
  // copy that also follows its shader's queue.
  copy->render_queue_ = source.render_queue_;
  return copy;
}

void Material::SetShader(const Shader2D* shader) {
  if (Check(shader != nullptr, "Material \"" + GetName() + "\": a shader cannot be set to none")) {
    shader_ = shader;
  }
}

// Each kind of default is kept as a Vec4; GetFloat takes only x, so a default of (0.5, 0, 0, 0)
// reads as 0.5.
Vec4 Material::Default(std::string_view name) const {
  const ShaderPropertyDecl* decl = shader_->FindProperty(name);
  return decl != nullptr ? decl->default_value : Vec4(0.0f);
}

float Material::GetFloat(std::string_view name) const {
  return values_.GetFloat(name, Default(name).x);
}

Color Material::GetColor(std::string_view name) const {
  return values_.GetColor(name, Color(Default(name)));
}

Vec4 Material::GetVector(std::string_view name) const {
  return values_.GetVector(name, Default(name));
}

// Creates the slot on first use. Setting only an offset or scale therefore leaves an entry whose
// `set` is still false.
Material::TextureSlot& Material::Slot(std::string_view name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(std::string(name), TextureSlot{}).first;
  return it->second;
}

const Material::TextureSlot* Material::FindSlot(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : &it->second;
}

void Material::SetTexture(std::string_view name, Texture* texture) {
  TextureSlot& slot = Slot(name);
  slot.texture = AssetRef<Texture>(texture);
  // Marks even a null texture as assigned, so BoundProperties passes on "no image" instead of
  // leaving the property unset.
  slot.set = true;
}

Texture* Material::GetTexture(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->texture.Get() : nullptr;
}

Vec2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->offset : Vec2(0.0f);
}

Vec2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* slot = FindSlot(name);
  return slot != nullptr ? slot->scale : Vec2(1.0f);
}

void Material::CopyPropertiesFrom(const Material& other) {
  if (&other == this) return;
  values_ = other.values_;
  textures_ = other.textures_;
}

const ShaderProperties& Material::BoundProperties() const {
  // Handles are resolved again on each call, so a texture destroyed since the last draw overwrites
  // its old image pointer with null.
  for (const auto& [name, slot] : textures_) {
    if (!slot.set) continue;
    const Texture* texture = slot.texture.Get();
    values_.SetTexture(name, texture != nullptr ? &texture->GetImage() : nullptr);
  }
  return values_;
}

}  // namespace eng
