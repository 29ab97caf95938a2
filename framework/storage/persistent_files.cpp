/*
 * Does the game's picture and text file work through the run's file service, which each call looks
 * up anew. Failures come back in two ways: the path, picture and delete functions answer none or
 * false, while the text functions throw FileError, also when there is no service.
 */
#include "framework/storage/persistent_files.h"

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/render/image_codec.h"
#include "framework/app/framework_runtime.h"

namespace persistent_files {
namespace {

eng::Files& FilesOrThrow(std::string_view caller) {
  eng::Files* files = FrameworkFiles(caller);
  if (!files) throw FileError(std::string(caller) + ": the run has no file service");
  return *files;
}

}  // namespace

std::optional<std::string> PathOf(std::string_view name, std::string_view extension, std::string_view caller) {
  const eng::Files* files = FrameworkFiles(caller);
  if (!files) return std::nullopt;
  // Name and extension are glued together before the join, so the extension must bring its own
  // dot: "a" and ".png" give "a.png" in the data folder.
  const std::optional<std::filesystem::path> path =
      eng::SafeJoin(files->Roots().data, std::string(name) + std::string(extension));
  if (!path) return std::nullopt;  // logged
  return path->string();
}

bool WriteBytes(std::span<const std::uint8_t> bytes, const std::string& path) {
  eng::Files* files = FrameworkFiles("GameUtils.SaveTexture");
  return files && files->WriteBytes(path, bytes);
}

std::optional<eng::Image> ReadPng(const std::string& path, const eng::DecodeLimits& limits) {
  eng::Files* files = FrameworkFiles("GameUtils.GetTexture");
  // Asking for existence first keeps an absent picture silent, as the header promises.
  if (!files || !files->Exists(path)) return std::nullopt;
  const std::optional<std::uintmax_t> size = files->Size(path);
  if (!size) return std::nullopt;  // the file service logged why
  // The size is compared before the read, so an oversized file is never loaded into memory. A file
  // of exactly the limit passes.
  if (*size > limits.max_bytes) {
    eng::LogError("GameUtils: " + path + " holds " + std::to_string(*size) + " bytes, more than the " +
                  std::to_string(limits.max_bytes) + " a picture of it may take");
    return std::nullopt;
  }
  const std::optional<eng::Bytes> bytes = files->ReadAllBytes(path);
  if (!bytes) return std::nullopt;  // the file service logged why
  // DecodeImage logs the failure with the file's path.
  return eng::DecodeImage(*bytes, path, limits);
}

bool Remove(const std::string& path) {
  eng::Files* files = FrameworkFiles("GameUtils.RemoveTexture");
  return files && files->Delete(path);
}

void WriteText(const std::string& path, std::string_view text) {
  if (!FilesOrThrow("GameUtils.SaveToXml").WriteText(path, text))
    throw FileError("GameUtils: " + path + " cannot be written; the earlier file is kept");
}

std::optional<std::string> ReadText(const std::string& path) {
  eng::Files& files = FilesOrThrow("GameUtils.LoadFromXml");
  // Absence gives none but a failed read throws, so a caller can tell a file that was never there
  // from one that exists and must not be taken for empty.
  if (!files.Exists(path)) return std::nullopt;
  std::optional<std::string> text = files.ReadText(path);
  if (!text) throw FileError("GameUtils: " + path + " cannot be read");
  return text;
}

}  // namespace persistent_files
