/*
 * Loads one sound into a preview's button clip by pointing the resource root at the fixtures for
 * the length of the load.
 */
#include "tests/toolkit/fixture_clip.h"

#include <string>

#include "engine/res/basic_assets.h"
#include "engine/res/resources.h"
#include "framework/audio_clips.h"
#include "toolkit/vn_snapshot.h"

namespace toolkit_test {

bool SetFixtureClickClip(eng::Runtime& rt, VnSnapshot& preview) {
  eng::Resources& resources = eng::Resources::Of(rt);
  resources.SetRoot(std::string(TIARA_FIXTURES_DIR) + "/content");
  preview.ButtonClickAudioClip = resources.Load<eng::AudioClipAsset>("Audio/titlesound");
  // Must run before the root is switched back, or the path would be looked up in the other folder.
  const bool loaded = preview.ButtonClickAudioClip && LoadAudioClip(rt, "Audio/titlesound") != nullptr;
  resources.SetRoot(TIARA_CONTENT_DIR);
  return loaded;
}

}  // namespace toolkit_test
