#pragma once
// The video cache of the cross-promotion manager: <data>/more_game/video/<hash><extension>.
// The hash is the address's 32-bit string hash; the extension is the last segment's text from
// its last "." on, taken only when it is a dot and 1 to 5 letters or digits (else none).
//
// A download has a byte limit and a stall limit (no whole-request limit: a slow line still
// gets a long video), streams into a temporary file beside the video's and is renamed to it
// only when it is complete, so a half-written video is never taken for a cached one; what a
// kill leaves of the temporary file goes at the next launch.

#include <string>

#include "engine/sched/routine.h"

namespace MoreGame {

class VideoCache {
 public:
  static constexpr const char* kFolder = "more_game/video/";
  // A download fails once it moves fewer than kStallBytesPerSecond over kStallSeconds.
  static constexpr long kStallBytesPerSecond = 1024;
  static constexpr long kStallSeconds = 30;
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
