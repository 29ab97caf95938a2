/*
 * Saves, loads and removes PNG textures, and builds sprites from saved ones. The variants that
 * take a name first turn it into a path through PngPath, then hand over to the full-path variants,
 * which do the file work through persistent_files. Failures come back as false or null, except in
 * XmlPath, which throws.
 */
#include "framework/utils/game_utils_files.h"

#include <filesystem>

#include "framework/app/framework_runtime.h"

namespace {

// The caller's name is passed along so that PathOf knows which operation asked.
std::optional<std::string> PngPath(std::string_view name, std::string_view caller) {
  return persistent_files::PathOf(name, ".png", caller);
}

}  // namespace

bool GameUtilsFiles::SaveTexture(const eng::Texture2D* texture, const std::string& toFileNameFullPath) {
  if (!texture) return false;
  const std::optional<std::vector<std::uint8_t>> png = texture->EncodeToPng(persistent_files::kSavedPictures);  // logs why not
  // Nothing is written unless encoding succeeded.
  return png && persistent_files::WriteBytes(*png, toFileNameFullPath);
}

eng::Texture2D* GameUtilsFiles::GetTexture(const std::string& toFileNameFullPath, const eng::DecodeLimits& limits) {
  std::optional<eng::Image> image = persistent_files::ReadPng(toFileNameFullPath, limits);
  if (!image) return nullptr;
  // The texture is named after the file without folder or extension: "a/b/shot.png" gives "shot".
  const std::string name = std::filesystem::path(toFileNameFullPath).stem().string();
  eng::Texture2D* texture =
      eng::Texture2D::Create(FrameworkRuntime(), image->Width(), image->Height(), image->Format(), false, name);
  // The texture was created with the image's own size and format, so the decoded image can be
  // moved in whole. It must not be read afterwards.
  if (texture) texture->MutableImage() = std::move(*image);
  return texture;
}

bool GameUtilsFiles::RemoveTexture(const std::string& toFileNameFullPath) {
  return persistent_files::Remove(toFileNameFullPath);
}

bool GameUtilsFiles::SaveTextureToPersistent(const eng::Texture2D* texture, std::string_view name) {
  const std::optional<std::string> path = PngPath(name, "GameUtils.SaveTextureToPersistent");
  // Without a path the right-hand side is skipped, so no file is touched and the result is false.
  return path && SaveTexture(texture, *path);
}

eng::Texture2D* GameUtilsFiles::GetTextureFrom(std::string_view name, const eng::DecodeLimits& limits) {
  const std::optional<std::string> path = PngPath(name, "GameUtils.GetTextureFrom");
  return path ? GetTexture(*path, limits) : nullptr;
}

bool GameUtilsFiles::RemoveTextureToPersistent(std::string_view name) {
  const std::optional<std::string> path = PngPath(name, "GameUtils.RemoveTextureToPersistent");
  return path && RemoveTexture(*path);
}

// The sprite covers the whole texture, with its pivot at the centre, and carries the saved name.
// No sprite is made when the texture cannot be loaded.
eng::CanvasSprite* GameUtilsFiles::GetSprite(std::string_view name) {
  eng::Texture2D* texture = GetTextureFrom(name);
  if (!texture) return nullptr;
  const int w = texture->Width();
  const int h = texture->Height();
  eng::CanvasSprite* sprite = eng::CanvasSprite::Create(FrameworkRuntime(), std::string(name),
                                            eng::TextureRef{eng::Ref<eng::Entity>(texture), w, h},
                                            eng::Rect(0, 0, static_cast<float>(w), static_cast<float>(h)));
  sprite->pivot = eng::Vec2(0.5f, 0.5f);
  return sprite;
}

std::string GameUtilsFiles::XmlPath(std::string_view filePath, std::string_view caller) {
  std::optional<std::string> path = persistent_files::PathOf(filePath, ".xml", caller);
  // A plain string result has no room for "no path", so that case is thrown with the caller's name
  // in front.
  if (!path) throw persistent_files::FileError(std::string(caller) + ": the run has no file service");
  return *path;
}
