#pragma once
// The build list: the scenes a content folder holds, one per "scenes/<Name>.scene.json",
// in byte order of their names. A scene's build index is its place in the list.

#include <filesystem>
#include <string>
#include <vector>

namespace eng {

inline constexpr const char* kSceneFolder = "scenes";
inline constexpr const char* kSceneSuffix = ".scene.json";

std::vector<std::string> ReadBuildList(const std::filesystem::path& content_root);

// The build list, read again only when the scene folder changed since: every entry added,
// removed or renamed moves the folder's modification time. File times tick coarsely (a few
// milliseconds), so a list read while the folder's time is still recent is not kept: a
// scene written in the same tick would otherwise stay unlisted.
class BuildListCache {
 public:
  const std::vector<std::string>& Get(const std::filesystem::path& content_root);

 private:
  std::filesystem::path root_;
  std::filesystem::file_time_type stamp_;
  bool kept_ = false;
  std::vector<std::string> names_;
};

}  // namespace eng
