/*
 * Saves pictures to persistent storage and holds on to those that could not be written. Write
 * tries at once and keeps the image on failure; WritePending goes through the kept ones again.
 */
#include "characters/princess/make_up_pictures.h"

#include "engine/core/runtime.h"
#include "engine/render/image_codec.h"
#include "engine/render/texture.h"
#include "framework/storage/persistent_files.h"
#include "framework/utils/game_utils_files.h"

MakeUpPictures& MakeUpPictures::Of(eng::Runtime& rt) { return rt.Service<MakeUpPictures>(); }

bool MakeUpPictures::Write(const eng::Texture2D& texture, const std::string& name) {
  // Dropped first, so a later WritePending cannot put an older picture over this one.
  pending_.erase(name);
  if (GameUtilsFiles::SaveTextureToPersistent(&texture, name)) return true;
  pending_.insert_or_assign(name, texture.GetImage());
  return false;
}

void MakeUpPictures::WritePending() {
  for (auto it = pending_.begin(); it != pending_.end();) {
    const std::optional<std::vector<std::uint8_t>> png = eng::EncodePng(it->second, nullptr, persistent_files::kSavedPictures);
    const std::optional<std::string> path = persistent_files::PathOf(it->first, ".png", "PrincessRole.SaveMakeUp");
    // Encoding, path and write must all succeed; otherwise the entry stays and the loop moves on.
    // erase returns the next entry, which keeps the iteration valid.
    if (png && path && persistent_files::WriteBytes(*png, *path))
      it = pending_.erase(it);
    else
      ++it;
  }
}

// The pointer leads into the map and is good only until that name is written, forgotten or erased
// by WritePending.
const eng::Image* MakeUpPictures::Pending(const std::string& name) const {
  const auto it = pending_.find(name);
  return it == pending_.end() ? nullptr : &it->second;
}
