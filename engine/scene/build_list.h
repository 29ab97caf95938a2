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

}  // namespace eng
