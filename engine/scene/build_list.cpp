/*
 * Lists the scenes in a content root's scene folder, and keeps the list for as long as the
 * folder's time vouches for it.
 */
#include "engine/scene/build_list.h"

#include <algorithm>
#include <chrono>
#include <system_error>

namespace eng {

std::vector<std::string> ReadBuildList(const std::filesystem::path& content_root) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string_view suffix = kSceneSuffix;
  // An error ends the loop without throwing, so a missing folder gives an empty list.
  for (auto it = std::filesystem::directory_iterator(content_root / kSceneFolder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (file.size() > suffix.size() && file.ends_with(suffix) && !file.starts_with('.') && it->is_regular_file(ec))
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

const std::vector<std::string>& BuildListCache::Get(const std::filesystem::path& content_root) {
  using Clock = std::filesystem::file_time_type::clock;
  constexpr auto kSettled = std::chrono::seconds(2);
  std::error_code ec;
  // Taken before the folder is read: a change during the read then shows as a newer time at the
  // next call.
  const auto stamp = std::filesystem::last_write_time(content_root / kSceneFolder, ec);
  if (kept_ && !ec && content_root == root_ && stamp == stamp_) return names_;
  names_ = ReadBuildList(content_root);
  root_ = content_root;
  stamp_ = stamp;
  // A folder changed 1 second ago is read again next time; one changed 3 seconds ago is kept.
  kept_ = !ec && Clock::now() - stamp > kSettled;
  return names_;
}

}  // namespace eng
