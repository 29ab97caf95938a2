#pragma once
// What `tiara check-content` reports of the content that the code reaches through tables
// rather than fixed paths: every row of the sound table with its clips ("Audio/" + name), and
// every animator controller the scenes drive (SceneAnimators) with its parameters and
// states. A report line per row or controller goes to `lines`; each lack is a fault.

#include <string>
#include <vector>

#include "engine/res/content_fault.h"

namespace eng {
class Runtime;
}

namespace tiara {

// `rt` has the program's resource kinds and its root set to the content folder.
std::vector<eng::ContentFault> ReportSoundTable(eng::Runtime& rt, std::vector<std::string>& lines);
std::vector<eng::ContentFault> ReportSceneAnimators(eng::Runtime& rt, std::vector<std::string>& lines);

}  // namespace tiara
