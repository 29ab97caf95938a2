// Saving pictures into the device's photo album.
#include <filesystem>
#include <optional>

#include "engine/platform/files.h"
#include "framework/native/native_folder.h"
#include "framework/native/native_services.h"
#include "framework/storage/run_or_plain_files.h"
#include "framework/text/text_utils.h"

namespace {

namespace Codes = YxUtilsActionCodes;

// "<stamp><extension>", or "<stamp>_<n><extension>" with the first n that names no file yet,
// so two pictures saved within one second both stay.
std::filesystem::path FreeAlbumPath(const std::filesystem::path& folder, const std::string& stamp,
                                    std::string_view extension, const eng::Files& files) {
  std::filesystem::path path = folder / (stamp + std::string(extension));
  for (int n = 1; files.Exists(path) || files.FolderExists(path); ++n)
    path = folder / (stamp + "_" + std::to_string(n) + std::string(extension));
  return path;
}

}  // namespace

std::optional<std::string> YxUtilsNativeServices::SavePictureToSystemAlbum(std::span<const std::uint8_t> bytes,
                                                                           std::string_view folderName,
                                                                           std::string_view extension) {
  const std::optional<std::string> folder = YxUtilsBridge::CallAction_Retstr(Codes::ACTION_RETSTR_GET_ALBUM_PATH, folderName);
  if (!eng::Check(folder && !folder->empty(),
                  "YxUtils: the native layer named no album folder for \"" + std::string(folderName) +
                      "\"; the picture is not saved"))
    return std::nullopt;
  const std::optional<std::filesystem::path> album = CheckedNativeFolder(*folder, "YxUtils.SavePictureToSystemAlbum");
  if (!album) return std::nullopt;
  RunOrPlainFiles run_files;
  // The run's file service writes only inside the data folder; an album the platform owns
  // elsewhere (the phone's own) takes a file service of its own, confined to that album.
  std::optional<eng::Files> owned;
  if (!eng::IsInsideFolder(run_files.Get().Roots().data, *album)) {
    eng::Folders only_the_album;
    only_the_album.data = *album;
    owned.emplace(only_the_album);
  }
  eng::Files& files = owned ? *owned : run_files.Get();
  if (!eng::Check(files.FolderExists(*album), "YxUtils: the album folder " + *folder +
                                                   " does not exist; the picture is not saved"))
    return std::nullopt;
  const std::filesystem::path path = FreeAlbumPath(*album, YxUtilsText::GetSystemYMDHMS(), extension, files);
  if (!files.WriteBytes(path, bytes)) return std::nullopt;  // the file service logged why
  const std::string written = path.string();
  YxUtilsBridge::CallAction_Void(Codes::ACTION_VOID_RESCAN_MEDIA_FILE, written);
  YxUtilsBridge::CallAction_Void(Codes::ACTION_IOS_SAVEPHOTO_TO_ALBUM, "");
  return written;
}

std::optional<std::string> YxUtilsNativeServices::SaveGifToSystemAlbum(std::string_view path) {
  const std::filesystem::path source(path);
  const std::optional<eng::Bytes> bytes = RunOrPlainFiles().Get().ReadAllBytes(source);
  if (!bytes) return std::nullopt;  // the file service logged why
  return SavePictureToSystemAlbum(*bytes, source.parent_path().filename().string(), ".gif");
}
