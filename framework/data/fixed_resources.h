#pragma once
// Every resource and scene the code reaches by a fixed path, in one place: the classes that
// load them take their paths from here, and `tiara check-content` checks that each one is in
// the content, so a template renamed or removed there cannot pass unnoticed.

#include <span>
#include <string_view>

namespace fixed_resources {

// Templates.
inline constexpr const char kSnapshotPopup[] = "UI/Prefabs/Base/Snapshot";
inline constexpr const char kSnapshotWatermark[] = "UI/Prefabs/Base/SnapshotWaterMark";
inline constexpr const char kPopupMenu[] = "UI/Base/Prefabs/PopupMenu";
inline constexpr const char kMiniGameGoback[] = "UI/Base/Prefabs/MiniGameGoback";
inline constexpr const char kWaterMark3D[] = "Prefabs/WaterMark3D";
inline constexpr const char kCameraScreenFade[] = "Prefabs/_CameraScreenFade";
inline constexpr const char kInfoDialog[] = "UI/Base/Prefabs/InfoDialog";
inline constexpr const char kNormalPopupBox[] = "UI/Prefabs/NormalPopupBox";
inline constexpr const char kHeartTip[] = "UI/Utils/HeartTip";
// Other resources.
inline constexpr const char kWatermarkTexture[] = "[Multi-Language Textures]/appIcon";
inline constexpr const char kSettingAsset[] = "SettingAsset";
inline constexpr const char kAppSettings[] = "TiaraApp";  // names the first scene ("firstScene")
inline constexpr const char kWords[] = "words";
inline constexpr const char kTitleSound[] = "Audio/titlesound";
inline constexpr const char kCameraSound[] = "Audio/camera";
// Scenes.
inline constexpr const char kLoadingScene[] = "LoadingScene";
inline constexpr const char kLoadingBlankScene[] = "LoadingBlankScene";
inline constexpr const char kFallbackScene[] = "Main";
inline constexpr const char kSceneFadeScene[] = "YxLoadingScene";

}  // namespace fixed_resources

struct FixedResource {
  std::string_view path;
  std::string_view kind;  // a resource kind ("template", "settings", ...) or "scene"
  std::string_view user;  // who loads it, for the fault message
  // The code copes without it (logs and goes on) and this content does not hold it yet.
  bool optional = false;
};

std::span<const FixedResource> FixedResources();
