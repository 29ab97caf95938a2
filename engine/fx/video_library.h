#pragma once
// What the headless video player knows of video files: each path's length, or the error
// code opening it gives. Content metadata fills it; tests script it.

#include <string>
#include <string_view>
#include <unordered_map>

namespace eng {

struct VideoInfo {
  int length_ms = 0;
  int error_code = 0;  // not 0: the file cannot be played
};

class VideoLibrary {
 public:
  // A playable file; a negative length logs an error naming the path and is not kept.
  void Add(std::string path, int length_ms);
  // A file that fails to open with `error_code` (not 0).
  void AddBroken(std::string path, int error_code);
  // nullptr for a path nobody described.
  const VideoInfo* Find(std::string_view path) const;

 private:
  std::unordered_map<std::string, VideoInfo> files_;
};

}  // namespace eng
