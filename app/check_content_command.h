#pragma once
// `tiara check-content`: every content file and reference checked against the program's
// component types and resource kinds; each fault printed with its file and JSON pointer.

#include <filesystem>

namespace tiara {

// 0 when the content is sound, 1 when it has faults.
int CheckContentCommand(const std::filesystem::path& content_dir);

}  // namespace tiara
