#pragma once
// The video cache of the cross-promotion manager: <data>/more_game/video/<hash><extension>.
// The hash is the address's 32-bit string hash; the extension is the last segment's text from
// its last "." on, taken only when it is a dot and 1 to 5 letters or digits (else none).
//
// A download has a time limit and a byte limit, streams into "<file>.part" and is renamed to
// the file only when it is complete, so a half-written video is never taken for a cached one.

#include <string>

#include "engine/sched/routine.h"

namespace MoreGame {

class VideoCache {
 public:
  static constexpr const char* kFolder = "more_game/video/";
  static constexpr double kTimeoutSeconds = 120;
  static constexpr std::size_t kMaxBytes = std::size_t{64} << 20;

  // "more_game/video/" + hash + extension, relative to the data folder (the folder is made).
  static std::string GetVideoShortLocalPath(const std::string& url);
  // The full path; a file there of 9 bytes or fewer is deleted first.
  static std::string GetVideoFullLocalPath(const std::string& url);
  static bool IsCached(const std::string& url);

  // Downloads the video into its file (replacing one there). More than 10 bytes count.
  static eng::Routine CacheVideo(std::string url);
};

}  // namespace MoreGame
