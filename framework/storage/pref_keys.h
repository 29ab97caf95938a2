#pragma once
// Every key the game keeps in the preferences store, with its kind and default, in one
// place. Keys built from parts ("[Role1001_DressHair]") have their builders here too.

#include <string>
#include <string_view>

namespace pref_keys {

// --- saved progress ---
inline constexpr std::string_view kSelectRoleKey = "[select_role_key]";  // text, "1001"
inline constexpr std::string_view kDefaultRole = "1001";
inline constexpr std::string_view kCollectHeart = "CollectHeart";  // int 0..3, 0
inline constexpr int kMaxCollectHeart = 3;
inline constexpr std::string_view kRewardHeart = "RewardHeart";  // int >= 0, 0
inline constexpr std::string_view kFirstTime = "FirstTime";      // int 1/0, 1
inline constexpr std::string_view kEditorModeGuideDone = "EditorModeGuideDone";  // int 0/1, 0
inline constexpr std::string_view kIsNewDressPrefix = "IsNewDress_";  // + item key: int 1/0, 1
inline constexpr std::string_view kSavedPhoto = "SavedPhoto";  // int 0..7, 0: the next photo slot
inline constexpr std::string_view kSavedVideo = "SavedVideo";  // int 0..3, 0: the next recording slot
inline constexpr std::string_view kSavedDress = "SavedDress";  // file stem only, not a key
inline constexpr std::string_view kRecordingFilledPrefix = "Data";  // + slot: int 1, absent

// "[Role" + role + "_Dress" + slot + "]": text, empty = the slot's default item.
inline std::string DressKey(std::string_view role, std::string_view slot) {
  return "[Role" + std::string(role) + "_Dress" + std::string(slot) + "]";
}
// "[Role" + role + "_Hands" + nail slot + "]": text, a resource path or empty.
inline std::string HandsKey(std::string_view role, std::string_view nail_slot) {
  return "[Role" + std::string(role) + "_Hands" + std::string(nail_slot) + "]";
}

// --- written by other parts of the game ---
inline constexpr std::string_view kIsNewSignPrefix = "IsNewSign_";  // + item key: int 1/0, 1 (trays)
inline constexpr std::string_view kCgShowed = "CG_Showed";          // int 0/1, 0 (title movie)
inline constexpr std::string_view kLastScene = "LastScene";         // int 1, absent (dance scene)
inline constexpr std::string_view kSoundMute = "isSound2DMute";     // int 0/1, 0 (sound player)
inline constexpr std::string_view kFirstRunAfterInstall = "isFirstRunAfterInstall";    // int 1/0, 1
inline constexpr std::string_view kFirstRunAfterInstall2 = "isFirstRunAfterInstall2";  // int 1/0, 1
inline constexpr std::string_view kNewNativeVersion = "IsNewVenkoAndroidNativeVersion";  // int 0/1, 0
inline constexpr std::string_view kFirstPlay = "isFirstPlay";       // int 1/0, 1 (play-button ads)
inline constexpr std::string_view kSessionId = "session_id";        // int, -1 (cross-promotion)
inline constexpr std::string_view kMoreGameReports = "MORE_GAME_REPORT_EVENT";  // text, empty
inline constexpr std::string_view kMoreGameTextures = "more_game_texs";         // text, empty

}  // namespace pref_keys
