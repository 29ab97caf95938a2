/*
 * Maps a video address to a file in the data folder and downloads the video there. IsCached and
 * CacheVideo both take the path from GetVideoFullLocalPath, so one address leads them to one file,
 * and a stub found there is removed first. CacheVideo writes to a temporary file and puts the
 * video in place only after the request has succeeded.
 */
#include "services/promote/video_cache.h"

#include <cctype>
#include <memory>

#include "engine/core/runtime.h"
#include "engine/platform/files.h"
#include "engine/platform/http_client.h"
#include "engine/platform/http_frame_pump.h"
#include "services/promote/promote_log.h"
#include "services/promote/promote_runtime.h"
#include "services/promote/promote_texts.h"

namespace MoreGame {
namespace {

// A query after the name counts as part of the extension: "a.mp4" gives ".mp4", but "a.mp4?x=1"
// gives none, as its 8 characters from the dot on exceed the limit of 6.
std::string Extension(const std::string& url) {
  const std::string segment = PromoteTexts::LastSegment(url);
  const std::size_t dot = segment.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string ext = segment.substr(dot);
  if (ext.size() < 2 || ext.size() > 6) return {};
  for (std::size_t i = 1; i < ext.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(ext[i]))) return {};
  return ext;
}

}  // namespace

std::string VideoCache::GetVideoShortLocalPath(const std::string& url) {
  if (eng::Files* files = PromoteRuntime::Files()) {
    const std::string folder = PromoteRuntime::DataPath() + "/" + kFolder;
    if (!files->FolderExists(folder)) files->CreateFolder(folder);
  }
  return std::string(kFolder) + std::to_string(PromoteTexts::AddressHash(url)) + Extension(url);
}

std::string VideoCache::GetVideoFullLocalPath(const std::string& url) {
  const std::string path = PromoteRuntime::DataPath() + "/" + GetVideoShortLocalPath(url);
  eng::Files* files = PromoteRuntime::Files();
  // A size that cannot be read counts as 0, so such a file is deleted as well.
  if (files && files->Exists(path) && files->Size(path).value_or(0) <= 9) files->Delete(path);
  return path;
}

bool VideoCache::IsCached(const std::string& url) {
  eng::Files* files = PromoteRuntime::Files();
  // The path call runs before Exists and may delete the file, so a stub of 9 bytes counts as not
  // cached.
  return files && files->Exists(GetVideoFullLocalPath(url));
}

eng::Routine VideoCache::CacheVideo(std::string url) {
  eng::Runtime* rt = PromoteRuntime::Runtime();
  eng::Files* files = PromoteRuntime::Files();
  if (!rt || !files) co_return;
  const std::string path = GetVideoFullLocalPath(url);
  // The download is written by the HTTP library, not through the file service.
  if (!files->MayWrite(path, "Cannot cache the video to")) co_return;
  const std::optional<std::filesystem::path> temporary = eng::CreateTemporaryBeside(path);
  if (!temporary) {
    PromoteLog::LogError("failed to fetch video: " + url + "\nno temporary file can be made beside " + path);
    co_return;
  }
  const std::string part = temporary->string();
  rt->Service<eng::HttpFramePump>();
  auto request = eng::HttpRequest::Get(url);
  request->SetLowSpeedLimit(kStallBytesPerSecond, kStallSeconds);
  request->SetMaxReplyBytes(kMaxBytes);
  request->SetReplyFile(part);
  rt->Service<eng::HttpClient>().Send(request);
  auto done = eng::WaitDone(request);
  co_await done;
  const std::uintmax_t size = files->Exists(part) ? files->Size(part).value_or(0) : 0;
  if (!request->Succeeded()) {
    PromoteLog::LogError("failed to fetch video: " + url + "\n" + request->Error());
  } else if (size > 10) {
    PromoteLog::Log("INTERSTITIAL: video cache succeed <-- " + url);
    // An earlier video stays in place until here, so a failed request does not cost it.
    if (files->Exists(path)) files->Delete(path);
    if (files->Rename(part, path)) co_return;
  }
  // Reached when the request failed, the file had 10 bytes or fewer, or the rename did not
  // succeed.
  if (files->Exists(part)) files->Delete(part);
}

}  // namespace MoreGame
