#pragma once
// The plain resource kinds: text, settings, audio clip records, sprite atlases and font
// records (files and fields: content/README.md).

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/res/asset.h"
#include "engine/res/asset_kinds.h"

namespace eng {

// "<path>.txt": the file's bytes as they are.
class TextAsset final : public Asset {
 public:
  explicit TextAsset(std::string bytes) : bytes_(std::move(bytes)) {}
  static const char* AssetKind() { return "text"; }
  const char* KindName() const override { return "TextAsset"; }
  const std::string& Bytes() const { return bytes_; }
  // The text without a leading UTF-8 byte-order mark.
  std::string_view Text() const;

 private:
  std::string bytes_;
};

// "<path>.settings.json": {"values": {key: any JSON value}}.
class SettingsAsset final : public Asset {
 public:
  explicit SettingsAsset(nlohmann::json values) : values_(std::move(values)) {}
  static const char* AssetKind() { return "settings"; }
  const char* KindName() const override { return "SettingsAsset"; }
  // The value of a key, or nullptr.
  const nlohmann::json* Find(std::string_view key) const;
  // The value when it is there and of the kind asked for, else `fallback`.
  bool GetBool(std::string_view key, bool fallback = false) const;
  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0) const;
  std::string GetText(std::string_view key, std::string fallback = {}) const;
  const nlohmann::json& Values() const { return values_; }

 private:
  nlohmann::json values_;
};

// "<path>.audio.json": {"length": seconds}. The audio module plays these.
class AudioClipAsset final : public Asset {
 public:
  explicit AudioClipAsset(float length) : length_(length) {}
  static const char* AssetKind() { return "audio"; }
  const char* KindName() const override { return "AudioClip"; }
  float Length() const { return length_; }

 private:
  float length_;
};

struct AtlasAssetSprite {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// "<path>.atlas.json": {"texture": optional texture path, "sprites": [{"name", "width",
// "height", "x", "y"}]} with the sprites in atlas order.
class AtlasAsset final : public Asset {
 public:
  AtlasAsset(std::string texture, std::vector<AtlasAssetSprite> sprites)
      : texture_(std::move(texture)), sprites_(std::move(sprites)) {}
  static const char* AssetKind() { return "atlas"; }
  const char* KindName() const override { return "Atlas"; }
  const std::string& TexturePath() const { return texture_; }
  const std::vector<AtlasAssetSprite>& Sprites() const { return sprites_; }
  const AtlasAssetSprite* Find(std::string_view name) const;

 private:
  std::string texture_;
  std::vector<AtlasAssetSprite> sprites_;
};

// "<path>.font.json": {"face": a font face name, "size": pixels (default 16)}.
class FontAsset final : public Asset {
 public:
  FontAsset(std::string face, int size) : face_(std::move(face)), size_(size) {}
  static const char* AssetKind() { return "font"; }
  const char* KindName() const override { return "Font"; }
  const std::string& Face() const { return face_; }
  int Size() const { return size_; }

 private:
  std::string face_;
  int size_;
};

std::unique_ptr<Asset> LoadTextAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadSettingsAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadAudioClipAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadAtlasAsset(const LoadSource& source);
std::unique_ptr<Asset> LoadFontAsset(const LoadSource& source);

}  // namespace eng
