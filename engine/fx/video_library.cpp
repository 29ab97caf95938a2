/*
 * Keeps one VideoInfo per path for the video player to look up when it opens a file; a later Add
 * or AddBroken for the same path replaces the earlier entry.
 */
#include "engine/fx/video_library.h"

#include "engine/core/check.h"

namespace eng {

void VideoLibrary::Add(std::string path, int length_ms) {
  if (!Check(length_ms >= 0, "video " + path + ": the length must be 0 ms or more")) return;
  files_[std::move(path)] = VideoInfo{length_ms, 0};
}

void VideoLibrary::AddBroken(std::string path, int error_code) {
  if (!Check(error_code != 0, "video " + path + ": a broken file needs an error code other than 0")) return;
  files_[std::move(path)] = VideoInfo{0, error_code};
}

const VideoInfo* VideoLibrary::Find(std::string_view path) const {
  auto it = files_.find(std::string(path));
  // Points into the map; adding other paths leaves it valid.
  return it == files_.end() ? nullptr : &it->second;
}

}  // namespace eng
