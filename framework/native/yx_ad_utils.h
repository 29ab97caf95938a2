#pragma once
// The ad bridge: one-way calls of the native class "com.venko.jni.AdUtils".

#include <string_view>

namespace VENKO {

class YxAdUtils {
 public:
  // The placement of an interstitial shown by the game's own interstitial manager.
  enum class FullAdLevel {
    LEVEL_START_UP = 0,
    LEVEL_CLICK_PLAY_BUTTON = 1,
    LEVEL_RESUME = 2,
    LEVEL_PICTURE = 3,
    LEVEL_LOADING_IN_GAME = 4,
    LEVEL_LOADING_OUT_GAME = 5,
  };

  static constexpr int ACTION_VOID_SHOW_FULLAD = 2000;
  static constexpr int ACTION_VOID_SET_AD_SWITCH = 2100;

  // Not read on this platform.
  static inline bool IOSInGameEnabled = false;

  // One-way call of "android_call_action_void"; no log line.
  static void CallAction_Void(int actiontype, std::string_view param);
  // Action 2000 with the level's number ("0" to "5").
  static void ShowFullAd(FullAdLevel location);
  // Action 2100 with the switch tag.
  static void SetAdSwitch(std::string_view switchTag);
};

}  // namespace VENKO
