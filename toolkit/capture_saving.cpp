// Writing the kept capture and other textures to files and into the device album.
#include <filesystem>
#include <string>

#include "engine/core/check.h"
#include "engine/platform/files.h"
#include "engine/render/texture.h"
#include "framework/native/native_folder.h"
#include "framework/native/native_services.h"
#include "framework/storage/file_utils.h"
#include "framework/storage/persistent_files.h"
#include "framework/storage/run_or_plain_files.h"
#include "toolkit/capture_state.h"
#include "toolkit/screen_capture.h"

namespace {

// `name` in the native temporary folder, which must be one the game may write to.
std::optional<std::string> TemporaryFile(std::string_view name, std::string_view caller) {
  // A missing folder and an empty name are treated alike: the check logs under the caller's name
  // and nothing is returned. NativeFolderFile may still refuse the folder or the file name, so
  // callers must handle an empty result before writing.
  const std::optional<std::string> folder = YxUtilsFiles::GetTemporaryFolderPath();
  const std::string who = "YxUtils." + std::string(caller);
  if (!eng::Check(folder && !folder->empty(), who + ": the native layer named no temporary folder; nothing is written"))
    return std::nullopt;
  const std::optional<std::filesystem::path> file = NativeFolderFile(*folder, name, who);
  if (!file) return std::nullopt;
  return file->string();
}

// Empty when there is no texture or when encoding fails. Callers pass their own name so that the
// logged error points at the public method that was used.
std::optional<eng::Bytes> PngOf(const eng::Texture2D* texture, std::string_view caller) {
  if (!eng::Check(texture != nullptr, "YxUtils." + std::string(caller) + ": no texture to write")) return std::nullopt;
  return texture->EncodeToPng(persistent_files::kSavedPictures);  // logs why it cannot
}

// The bytes the kept capture saves as: its source file's when it came from one, else its PNG.
std::optional<eng::Bytes> KeptCaptureBytes(std::string_view caller) {
  // The file name takes precedence over the texture. When it is set, the file's bytes are returned
  // as they are, without decoding or encoding them again, and the texture is not looked at.
  CaptureState& state = CaptureState::Get();
  if (state.s_lastCSFromFileName) return RunOrPlainFiles().Get().ReadAllBytes(*state.s_lastCSFromFileName);
  if (!eng::Check(state.s_lastCSTexture.Alive(), "YxUtils." + std::string(caller) + ": no screenshot to save"))
    return std::nullopt;
  return PngOf(state.s_lastCSTexture.Get(), caller);
}

// Turns the copy's success flag into the target path, so a caller that gets a path knows that the
// copy succeeded.
std::optional<std::string> CopyFile(std::string_view from, std::string_view to) {
  if (!RunOrPlainFiles().Get().Copy(std::string(from), std::string(to))) return std::nullopt;
  return std::string(to);
}

}  // namespace

// A capture that came from a file is copied straight to the target. Otherwise the name is unset,
// so KeptCaptureBytes can only take its texture branch, and an empty result stops the expression
// before the write.
bool YxUtilsCapture::SaveLastScreenshot(std::string_view toFileNameFullPath) {
  CaptureState& state = CaptureState::Get();
  if (state.s_lastCSFromFileName) return CopyFile(*state.s_lastCSFromFileName, toFileNameFullPath).has_value();
  const std::optional<eng::Bytes> png = KeptCaptureBytes("SaveLastScreenshot");
  return png && RunOrPlainFiles().Get().WriteBytes(std::string(toFileNameFullPath), *png);
}

// Reuses the overload above on a fixed name in the temporary folder, so repeated calls aim at the
// same path. The path is returned only if the save succeeded.
std::optional<std::string> YxUtilsCapture::SaveLastScreenshot() {
  const std::optional<std::string> path = TemporaryFile("screenshot.png", "SaveLastScreenshot");
  if (!path || !SaveLastScreenshot(*path)) return std::nullopt;
  return path;
}

// Works from bytes in memory and needs no temporary file here. Without a kept capture it ends
// before the native layer is called; otherwise the result is whatever that layer reports.
std::optional<std::string> YxUtilsCapture::SaveLastScreenshotToSystemAlbum(std::string_view folderName) {
  const std::optional<eng::Bytes> bytes = KeptCaptureBytes("SaveLastScreenshotToSystemAlbum");
  if (!bytes) return std::nullopt;
  return YxUtilsNativeServices::SavePictureToSystemAlbum(*bytes, folderName, ".png");
}

// The folder is resolved before the texture is examined, so with both missing only the folder's
// error is logged. A null texture is then caught in PngOf, by way of SaveTextureToDisk.
std::optional<std::string> YxUtilsCapture::SaveTextureToTemporaryFolderPath(const eng::Texture2D* texture) {
  const std::optional<std::string> path = TemporaryFile("temptexture.png", "SaveTextureToTemporaryFolderPath");
  if (!path) return std::nullopt;
  return SaveTextureToDisk(texture, *path);
}

// Encoding comes first, so a texture that cannot be encoded leaves the target file untouched.
std::optional<std::string> YxUtilsCapture::SaveTextureToDisk(const eng::Texture2D* texture,
                                                             std::string_view fileNameFullPath) {
  const std::optional<eng::Bytes> png = PngOf(texture, "SaveTextureToDisk");
  if (!png || !RunOrPlainFiles().Get().WriteBytes(std::string(fileNameFullPath), *png)) return std::nullopt;
  return std::string(fileNameFullPath);
}

// Takes the given texture and ignores the kept capture; apart from that it follows
// SaveLastScreenshotToSystemAlbum.
std::optional<std::string> YxUtilsCapture::SaveTextureToSystemAlbum(const eng::Texture2D* texture,
                                                                    std::string_view folderName) {
  const std::optional<eng::Bytes> png = PngOf(texture, "SaveTextureToSystemAlbum");
  if (!png) return std::nullopt;
  return YxUtilsNativeServices::SavePictureToSystemAlbum(*png, folderName, ".png");
}

// A GIF is copied as a file and never decoded, so nothing here checks that the source really is
// one.
std::optional<std::string> YxUtilsCapture::SaveGifToTemporaryFolderPath(std::string_view path) {
  const std::optional<std::string> to = TemporaryFile("tempgif.gif", "SaveGifToTemporaryFolderPath");
  if (!to) return std::nullopt;
  return CopyFile(path, *to);
}

std::optional<std::string> YxUtilsCapture::SaveGifToDisk(std::string_view path, std::string_view fileNameFullPath) {
  return CopyFile(path, fileNameFullPath);
}
