#pragma once
// The channel bridge: queries of the native class "com.venko.jni.ChannelUtils" about what the
// distribution channel allows, its language and the screen notch.

#include <optional>
#include <string>
#include <string_view>

#include "framework/app/platform_stand_ins.h"

namespace VENKO {

class YxChannelUtils {
 public:
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_INFO = 1101;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_LIKEUS = 1102;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_CONTACTUS = 1103;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_RATEUS = 1104;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_READ_BTN = 1106;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_MOREGAME = 1107;
  static constexpr int ACTION_RETURN_STR_IS_ALLOW_FORPARENT = 1108;
  static constexpr int ACTION_RETURN_STR_GET_SYSTEM_LANGUAGE = 1402;
  static constexpr int ACTION_RETURN_STR_IS_NOTCHSCREEN = 1501;
  static constexpr int ACTION_RETURN_STR_GET_NOTCH_WIDTH = 1502;

  // The answer of "android_call_action_return_string"; none when no answer came.
  static std::optional<std::string> CallAction_RetStr(int actiontype, std::string_view param);
  // Asks `actiontype` with an empty text (`param` is not passed on): true for exactly "Y".
  static bool CallAction_RetBool(int actiontype, std::string_view param);

  static bool IsAllowInfo();
  static bool IsAllowLikeUs();
  static bool IsAllowContactUs();
  static bool IsAllowRateUs();
  static bool IsAllowReadBtn();
  static bool IsAllowMoreGame();
  static bool IsAllowForParent();
  static bool IsNotchScreen();
  // The answer as a decimal integer; 0 when it is not one.
  static int GetNotchWidth();
  // Chinese or English: the channel's answer "chinese" or "english", else the device language
  // (its Chinese variants give Chinese, everything else English).
  static SystemLanguage GetLanguageByChannel();
};

}  // namespace VENKO
