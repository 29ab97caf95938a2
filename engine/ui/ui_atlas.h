#pragma once
// Sprite atlases of the widget toolkit: one texture holding ordered, named sprites with
// their pixel rectangles. Atlases are run-time assets (entities of the runtime's store),
// read from JSON:
//   {"texture": {"width": 512, "height": 256},
//    "sprites": [{"name": "btn", "x": 0, "y": 0, "width": 64, "height": 32,
//                 "border": [l, b, r, t], "padding": [l, b, r, t]}, ...]}
// Pixel rectangles have their origin at the texture's bottom left; border and padding are
// optional. The AtlasLibrary service holds atlases by resource path for content fields.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/core/runtime.h"
#include "engine/math/rect.h"
#include "engine/ui/ui_texture_ref.h"

namespace eng {

struct AtlasSprite {
  std::string name;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the atlas texture
  Vec4 border{0.0f};   // left, bottom, right, top pixels kept unscaled when sliced
  Vec4 padding{0.0f};  // transparent pixels trimmed away around the sprite

  // The sprite's rectangle in texture coordinates (0..1) of an atlas of the given size.
  Rect Uv(int texture_width, int texture_height) const;
};

class Atlas final : public Entity {
 public:
  // A new atlas in the runtime's store.
  static Atlas* Create(Runtime& rt, std::string name);
  // Reads an atlas; on a fault logs an error naming `source` and the field, and gives none.
  static Atlas* FromJson(Runtime& rt, const nlohmann::json& json, std::string name, std::string_view source);

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }
  const char* KindName() const override { return "Atlas"; }

  TextureRef texture;
  const std::vector<AtlasSprite>& Sprites() const { return sprites_; }
  // Adds a sprite, or replaces the one of that name.
  void AddSprite(AtlasSprite sprite);
  // None when the atlas has no sprite of that name.
  const AtlasSprite* GetSprite(std::string_view name) const;
  const AtlasSprite* FirstSprite() const { return sprites_.empty() ? nullptr : &sprites_.front(); }
  std::vector<std::string> SpriteNames() const;

 private:
  explicit Atlas(std::string name) : name_(std::move(name)) {}
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  std::string name_;
  std::vector<AtlasSprite> sprites_;
  // Where each name stands in `sprites_`: atlases hold hundreds of sprites, looked up by name.
  std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> index_;
};

// Atlases by resource path ("UI/Atlas/Main"), for content fields that name one. Atlases
// not added by hand are made on first use by the loader the engine's wiring installs (from
// the atlas resources and their textures) and kept.
class AtlasLibrary {
 public:
  // The atlas of `path`, or none (having reported why); `context` is the content reader's
  // when a content field asks, so the atlas comes through the same resources.
  using Loader = std::function<Atlas*(std::string_view path, FieldContext* context)>;

  void Add(std::string path, Atlas* atlas) { atlases_[std::move(path)] = Ref<Atlas>(atlas); }
  void SetLoader(Loader loader) { loader_ = std::move(loader); }
  // The atlas in the library, without loading.
  Atlas* Find(std::string_view path) const;
  // The atlas in the library, else the loader's (kept from then on); none when neither has it.
  Atlas* Load(std::string_view path, FieldContext* context = nullptr);

 private:
  std::map<std::string, Ref<Atlas>, std::less<>> atlases_;
  Loader loader_;
};

// An atlas field is written in content as its resource path, or null.
template <>
struct FieldCodec<Ref<Atlas>> {
  static bool Read(Ref<Atlas>& out, const nlohmann::json& j, FieldContext& ctx, std::string& error);
  static nlohmann::json Write(const Ref<Atlas>& v);
  static void Remap(Ref<Atlas>&, const RefRemap&) {}
};

}  // namespace eng
