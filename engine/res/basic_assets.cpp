/*
 * Loaders turn a resource file into an immutable asset, and the getters here read from it. The
 * JSON loaders share one course: get the cached document, read its members, reject unknown ones,
 * and return nullptr if the source has collected faults. Checks carry on after a fault, so one
 * load can report several mistakes in a file.
 */
#include "engine/res/basic_assets.h"

#include "engine/res/resources.h"

namespace eng {

std::string_view TextAsset::Text() const {
  std::string_view text(bytes_);
  // The view points into the asset's own bytes, so it is valid only while the asset lives. Bytes()
  // still includes the mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return text;
}

const nlohmann::json* SettingsAsset::Find(std::string_view key) const {
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &*it;
}

bool SettingsAsset::GetBool(std::string_view key, bool fallback) const {
  const nlohmann::json* j = Find(key);
  return j && j->is_boolean() ? j->get<bool>() : fallback;
}

int SettingsAsset::GetInt(std::string_view key, int fallback) const {
  const nlohmann::json* j = Find(key);
  // A number written as 3.0 is not an integer to the JSON library and gives the fallback here,
  // while GetFloat takes both 3 and 3.0.
  return j && j->is_number_integer() ? j->get<int>() : fallback;
}

float SettingsAsset::GetFloat(std::string_view key, float fallback) const {
  const nlohmann::json* j = Find(key);
  return j && j->is_number() ? j->get<float>() : fallback;
}

std::string SettingsAsset::GetText(std::string_view key, std::string fallback) const {
  const nlohmann::json* j = Find(key);
  return j && j->is_string() ? j->get<std::string>() : std::move(fallback);
}

// A linear search in atlas order. The loader does not refuse repeated names, and the first sprite
// of a name wins.
const AtlasAssetSprite* AtlasAsset::Find(std::string_view name) const {
  for (const AtlasAssetSprite& s : sprites_)
    if (s.name == name) return &s;
  return nullptr;
}

std::unique_ptr<Asset> LoadTextAsset(const LoadSource& source) {
  // Read directly, not through the content cache: the asset takes the bytes over by move, so there
  // is no parsed form to share.
  std::optional<std::string> bytes = source.ReadBytes();
  if (!bytes) return nullptr;
  return std::make_unique<TextAsset>(std::move(*bytes));
}

std::unique_ptr<Asset> LoadSettingsAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "a settings file");
  const nlohmann::json* values = r.Require("values");
  r.RejectUnknown();
  if (values && !values->is_object()) source.Fault(r.At("values"), "expected an object of settings");
  // Must come before `values` is dereferenced: this relies on Require having recorded a fault when
  // the member is missing. The document is shared, so the asset takes a copy of the values.
  if (source.HasFaults()) return nullptr;
  return std::make_unique<SettingsAsset>(*values);
}

std::unique_ptr<Asset> LoadAudioClipAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "an audio clip");
  float length = 0;
  // Written as a negated comparison so that NaN would be refused too; 0 is accepted.
  if (r.Read("length", length, true) && !(length >= 0)) source.Fault(r.At("length"), "a length is 0 or more seconds");
  r.RejectUnknown();
  if (source.HasFaults()) return nullptr;
  return std::make_unique<AudioClipAsset>(length);
}

std::unique_ptr<Asset> LoadAtlasAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "an atlas");
  std::string texture;
  // Only the texture's existence is checked. The atlas keeps the path and neither loads nor holds
  // the texture. Without the member the path stays empty and nothing is checked.
  if (r.Read("texture", texture) && !source.GetResources().Exists(texture, "texture"))
    source.Fault(r.At("texture"), "no texture resource at \"" + texture + "\"");
  std::vector<AtlasAssetSprite> sprites;
  const nlohmann::json* list = r.Require("sprites");
  if (list && !list->is_array()) source.Fault(r.At("sprites"), "expected an array of sprites");
  if (list && list->is_array()) {
    for (std::size_t i = 0; i < list->size(); ++i) {
      // The reader carries the sprite's place, so a fault in the third sprite is reported under
      // /sprites/2.
      JsonObjectReader s((*list)[i], r.At("sprites") / i, source.Faults(), "a sprite");
      AtlasAssetSprite sprite;
      s.Read("name", sprite.name, true);
      struct Size {
        const char* key;
        int* out;
        bool required;
      };
      // The four numbers share one check. An absent x or y stays 0, and a width or height of 0
      // passes.
      for (const Size& size : {Size{"width", &sprite.width, true}, Size{"height", &sprite.height, true},
                               Size{"x", &sprite.x, false}, Size{"y", &sprite.y, false}})
        if (s.Read(size.key, *size.out, size.required) && *size.out < 0)
          source.Fault(s.At(size.key), "pixel sizes and places are 0 or more");
      s.RejectUnknown();
      sprites.push_back(std::move(sprite));
    }
  }
  r.RejectUnknown();
  // One bad sprite refuses the whole atlas; the sprites gathered so far are dropped.
  if (source.HasFaults()) return nullptr;
  return std::make_unique<AtlasAsset>(std::move(texture), std::move(sprites));
}

std::unique_ptr<Asset> LoadFontAsset(const LoadSource& source) {
  std::shared_ptr<const nlohmann::json> doc = source.ReadSharedJson();
  if (!doc) return nullptr;
  JsonObjectReader r(*doc, JsonPointer(), source.Faults(), "a font");
  std::string face;
  int size = 16;
  r.Read("face", face, true);
  // Without the member the size stays 16. Unlike an atlas measure, 0 is refused.
  if (r.Read("size", size) && size <= 0) source.Fault(r.At("size"), "a font size is 1 pixel or more");
  r.RejectUnknown();
  if (source.HasFaults()) return nullptr;
  return std::make_unique<FontAsset>(std::move(face), size);
}

}  // namespace eng
