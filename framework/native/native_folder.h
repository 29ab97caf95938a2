#pragma once
// Folders that native answers name (the temporary folder, the album) decide where the game
// writes, so an answer is taken only when it is an absolute path inside the data folder or a
// folder the platform says it owns; anything else is refused with an error naming the caller.

#include <filesystem>
#include <optional>
#include <string_view>

// The folder `answer` names, checked as above.
std::optional<std::filesystem::path> CheckedNativeFolder(std::string_view answer, std::string_view caller);

// The file `name` (a relative path, no "..") inside the folder `answer` names.
std::optional<std::filesystem::path> NativeFolderFile(std::string_view answer, std::string_view name,
                                                      std::string_view caller);
