#include "engine/scene/build_list.h"

#include <algorithm>
#include <system_error>

namespace eng {

std::vector<std::string> ReadBuildList(const std::filesystem::path& content_root) {
  std::vector<std::string> names;
  std::error_code ec;
  const std::string_view suffix = kSceneSuffix;
  for (auto it = std::filesystem::directory_iterator(content_root / kSceneFolder, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (file.size() > suffix.size() && file.ends_with(suffix) && !file.starts_with('.') && it->is_regular_file(ec))
      names.push_back(file.substr(0, file.size() - suffix.size()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace eng
