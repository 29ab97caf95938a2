/*
 * Lists the fixed paths with their kind and user in one constant table, so a checker can walk them
 * all without knowing the classes that load them.
 */
#include "framework/data/fixed_resources.h"

#include <array>

namespace fr = fixed_resources;

// A path constant added to the header is not listed until it gets a row here. The last member is
// left out where it is false; only the popup menu row sets it.
std::span<const FixedResource> FixedResources() {
  static constexpr auto kAll = std::to_array<FixedResource>({
      {fr::kSnapshotPopup, "template", "the snapshot popup (PBase, Snapshot)"},
      {fr::kSnapshotWatermark, "template", "the snapshot's watermark (PBase)"},
      {fr::kPopupMenu, "template", "the pages' popup menu (PBase)", true},
      {fr::kMiniGameGoback, "template", "the mini games' menu (PMiniGame)"},
      {fr::kWaterMark3D, "template", "the 3D watermark of captures"},
      {fr::kCameraScreenFade, "template", "the camera screen fade"},
      {fr::kInfoDialog, "template", "the info dialog"},
      {fr::kNormalPopupBox, "template", "the normal popup box"},
      {fr::kHeartTip, "template", "the heart tip dialog"},
      {fr::kWatermarkTexture, "texture", "the snapshot's watermark (PBase)"},
      {fr::kSettingAsset, "settings", "the setting asset"},
      {fr::kAppSettings, "settings", "the app's first scene"},
      {fr::kWords, "text", "the interface words (I18N)"},
      {fr::kTitleSound, "audio", "the application scene's title sound"},
      {fr::kCameraSound, "audio", "the snapshot's shutter sound (PBase)"},
      {fr::kLoadingScene, "scene", "scene changes through the loading scene"},
      {fr::kLoadingBlankScene, "scene", "the loading scene"},
      {fr::kFallbackScene, "scene", "the loading scene's fallback"},
      {fr::kSceneFadeScene, "scene", "scene fades"},
  });
  // The span points into the static array, so it stays valid after the return.
  return kAll;
}
