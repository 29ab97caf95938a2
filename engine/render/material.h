#pragma once
// Materials: a shader from the runtime's registry, property values by name and a render
// queue. Run-time assets in the runtime's store (Ref<Material>), destroyed by
// Runtime::Destroy / DestroyImmediate. Texture properties hold handles: a destroyed texture
// reads as none, and a loaded one is not released as unused while a material shows it.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/entity.h"
#include "engine/core/ref.h"
#include "engine/res/asset.h"
#include "engine/render/shader2d.h"
#include "engine/render/shader_properties.h"
#include "engine/render/texture.h"

namespace eng {

class Runtime;
struct MaterialDesc;

// The runtime's shaders: the engine's built-in ones (builtin_shaders.h) and any a module adds.
ShaderRegistry& Shaders(Runtime& rt);
// None when no shader has that name.
const Shader2D* FindShader(Runtime& rt, std::string_view name);

inline constexpr std::string_view kMainTexture = "_MainTex";
inline constexpr std::string_view kMainColor = "_Color";

class Material final : public Asset {
 public:
  // None, with an error, when there is no shader (or none of that name).
  static Material* Create(Runtime& rt, const Shader2D* shader, std::string name = "");
  static Material* Create(Runtime& rt, std::string_view shader_name, std::string name = "");
  // A new material with the source's shader, values, offsets, queue and name.
  static Material* Copy(Runtime& rt, const Material& source);

  // A material from content: {"shader": name, "properties": {name: number, or [4 numbers],
  // or a texture path, or null}, "renderQueue": 0..kMaxMaterialRenderQueue (optional; else the
  // shader's)}. Every property must be one the shader declares, of its kind; texture paths go
  // through `textures`. None, with `error` naming the key at fault.
  using TextureLookup = std::function<Texture*(std::string_view path)>;
  static Material* FromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                            const TextureLookup& textures, std::string& error);
  // The same, not yet in the store.
  static std::unique_ptr<Material> MakeFromJson(Runtime& rt, const nlohmann::json& json, std::string name,
                                                const TextureLookup& textures, std::string& error);
  // The same from a material file's checked description (for the resources' material kind):
  // what only the shader knows is checked here, with the errors MakeFromJson gives.
  static std::unique_ptr<Material> MakeFromDesc(Runtime& rt, const MaterialDesc& desc, std::string name,
                                                const TextureLookup& textures, std::string& error);

  static const char* AssetKind() { return "material"; }
  const char* KindName() const override { return "Material"; }

  const Shader2D& GetShader() const { return *shader_; }
  // Keeps every value; a queue left to the shader follows the new one. None is refused.
  void SetShader(const Shader2D* shader);
  // Whether the shader declares the property (as the shader asset would answer).
  bool HasProperty(std::string_view name) const { return shader_->HasProperty(name); }

  // Unset properties read as the shader's default, or zero when it does not declare them.
  void SetFloat(std::string_view name, float value) { values_.SetFloat(name, value); }
  float GetFloat(std::string_view name) const;
  void SetColor(std::string_view name, const Color& value) { values_.SetColor(name, value); }
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, const Vec4& value) { values_.SetVector(name, value); }
  Vec4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  Texture* GetTexture(std::string_view name) const;
  // Where a mesh samples the texture: uv * scale + offset (scale 1, offset 0 unless set).
  void SetTextureOffset(std::string_view name, Vec2 offset) { Slot(name).offset = offset; }
  Vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vec2 scale) { Slot(name).scale = scale; }
  Vec2 GetTextureScale(std::string_view name) const;

  Color GetMainColor() const { return GetColor(kMainColor); }
  void SetMainColor(const Color& color) { SetColor(kMainColor, color); }
  Texture* MainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(Texture* texture) { SetTexture(kMainTexture, texture); }
  Vec2 MainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(Vec2 offset) { SetTextureOffset(kMainTexture, offset); }
  Vec2 MainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(Vec2 scale) { SetTextureScale(kMainTexture, scale); }

  // The queue it draws in: its own once set, else the shader's. -1 returns to the shader's.
  int RenderQueue() const { return render_queue_ >= 0 ? render_queue_ : shader_->RenderQueue(); }
  void SetRenderQueue(int queue) { render_queue_ = queue < 0 ? -1 : queue; }
  int PassCount() const { return shader_->PassCount(); }

  // Takes every value, texture, offset and scale of `other` (the shader stays).
  void CopyPropertiesFrom(const Material& other);

  // The values as the shader reads them at a draw, textures resolved to their pixels. Valid
  // until the next change to the material.
  const ShaderProperties& BoundProperties() const;
  // Pass `pass` bound to the current values (see Shader2D::Bind).
  PixelProgram Bind(int pass) const { return shader_->Bind(pass, BoundProperties()); }

 private:
  struct TextureSlot {
    AssetRef<Texture> texture;
    bool set = false;
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
  };
  Material(const Shader2D* shader, std::string name) : shader_(shader) { SetName(std::move(name)); }
  TextureSlot& Slot(std::string_view name);
  const TextureSlot* FindSlot(std::string_view name) const;
  Vec4 Default(std::string_view name) const;

  const Shader2D* shader_;
  // Floats, colours and vectors, and the images of the set textures (refreshed at each bind).
  mutable ShaderProperties values_;
  std::map<std::string, TextureSlot, std::less<>> textures_;
  int render_queue_ = -1;
};

}  // namespace eng
