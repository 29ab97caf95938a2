#include "app/screen_shot.h"

#include "engine/platform/files.h"
#include "engine/render/capture.h"
#include "engine/render/image_codec.h"

namespace tiara {

bool WriteScreenShot(eng::Runtime& rt, const std::filesystem::path& shots_dir,
                     std::string_view file, std::string& error) {
  eng::Files files;
  if (!files.CreateFolder(shots_dir)) {
    error = "shot: cannot make the folder \"" + shots_dir.string() + "\"";
    return false;
  }
  const std::optional<std::filesystem::path> path = eng::SafeJoin(shots_dir, file);
  if (!path) {
    error = "shot: \"" + std::string(file) + "\" is not a file name below \"" +
            shots_dir.string() + "\"";
    return false;
  }
  // A picture straight in the working folder ("." joined) has no parent to make.
  if (!path->parent_path().empty() && !files.CreateFolder(path->parent_path())) {
    error = "shot: cannot make the folder \"" + path->parent_path().string() + "\"";
    return false;
  }
  const std::optional<std::vector<std::uint8_t>> png = eng::CaptureScreenPng(rt, &error, eng::PngCompression::Fast);
  if (!png) {
    error = "shot: " + error;
    return false;
  }
  // A picture to look at, not saved progress: it need not wait for the disk.
  if (!files.WriteBytes(*path, *png, eng::WriteSync::Deferred)) {
    error = "shot: cannot write \"" + path->string() + "\"";
    return false;
  }
  return true;
}

}  // namespace tiara
