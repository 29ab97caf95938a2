#pragma once
// The `shot FILE` command: a PNG of what the screen shows now.

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {
class Runtime;
}

namespace tiara {

// Renders every enabled camera (eng::CaptureScreen) and writes the picture as a PNG to FILE
// below `shots_dir` (made when missing), atomically. FILE comes from a script, so it must be
// a relative path that stays below the folder. False with `error` set otherwise, or when the
// picture cannot be encoded or written.
bool WriteScreenShot(eng::Runtime& rt, const std::filesystem::path& shots_dir,
                     std::string_view file, std::string& error);

}  // namespace tiara
