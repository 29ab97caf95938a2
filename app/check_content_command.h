#pragma once
// `tiara check-content`: every content file and reference checked against the program's
// component types and resource kinds; each fault printed with its file and JSON pointer.
// The resources and scenes the code loads by fixed path, and the app's first scene, must be
// there too, as must every sound table row's clips and every animator the scenes drive, each
// reported with what it holds (app/content_report.h).

#include <filesystem>
#include <vector>

#include "engine/res/content_fault.h"

namespace eng {
class Runtime;
}

namespace tiara {

// 0 when the content is sound, 1 when it has faults.
int CheckContentCommand(const std::filesystem::path& content_dir);

// The fixed paths of the code (FixedResources) and the app's first scene that `content_dir`
// lacks; `rt` has the program's resource kinds and its root set to `content_dir`. Optional
// ones that are missing go to `notes`.
std::vector<eng::ContentFault> CheckFixedResources(const std::filesystem::path& content_dir, eng::Runtime& rt,
                                                   std::vector<std::string>& notes);

}  // namespace tiara
