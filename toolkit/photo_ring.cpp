/*
 * Saves a photo under the name of the current slot and moves the stored slot number on only once
 * the file is written.
 */
#include "toolkit/photo_ring.h"

#include <string>

#include "engine/core/check.h"
#include "engine/platform/files.h"
#include "framework/file_utils.h"
#include "framework/game_progress_data.h"
#include "toolkit/screen_capture.h"

int SavePhotoToRing(const eng::Texture2D* capture) {
  const int slot = GameProgressData::PhotoIndex();
  const std::string folder = YxUtilsFiles::GetWritableFolderPath();
  const std::string name = GameProgressData::Instance().PhotoName() + std::to_string(slot) + ".png";
  if (!eng::Check(!folder.empty() && YxUtilsCapture::SaveTextureToDisk(capture, eng::JoinPath(folder, name)),
                  "The photo " + name + " was not saved; its slot stays free"))
    return -1;
  eng::LogInfo("Saved Successfully:" + folder);
  // Slot 7 wraps round, (7 + 1) % 8 = 0, so the ninth photo in a row takes the name of the first.
  const int next = (slot + 1) % kPhotoRingSlots;
  GameProgressData::SetPhotoIndex(next);
  return next;
}
