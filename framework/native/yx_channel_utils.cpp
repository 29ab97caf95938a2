/*
 * Asks the native channel class questions and turns its text answers into a bool, a width or a
 * language. The typed queries all go through CallAction_RetStr, which gives none when there is no
 * native layer. They turn a missing answer into false, 0 or the device's language, so their
 * callers cannot tell it from a real answer of that value.
 */
#include "framework/native/yx_channel_utils.h"

#include "engine/platform/native_layer.h"
#include "framework/app/framework_runtime.h"
#include "framework/native/native_bridge.h"
#include "framework/native/native_callback.h"

namespace VENKO {

std::optional<std::string> YxChannelUtils::CallAction_RetStr(int actiontype, std::string_view param) {
  eng::NativeLayer* layer = FrameworkNativeLayer("YxChannelUtils", actiontype);
  if (!layer) return std::nullopt;
  return layer->CallStaticString(eng::native::kChannelClass, eng::native::kChannelQuery, actiontype, param);
}

bool YxChannelUtils::CallAction_RetBool(int actiontype, std::string_view /*param*/) {
  const std::optional<std::string> answer = CallAction_RetStr(actiontype, "");
  // The optional is tested before it is read, so a missing answer gives false. The comparison is
  // exact: "y" or "1" is false as well.
  return answer && *answer == YxUtilsBridge::ACTION_RESULT_YES;
}

bool YxChannelUtils::IsAllowInfo() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_INFO, ""); }
bool YxChannelUtils::IsAllowLikeUs() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_LIKEUS, ""); }
bool YxChannelUtils::IsAllowContactUs() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_CONTACTUS, ""); }
bool YxChannelUtils::IsAllowRateUs() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_RATEUS, ""); }
bool YxChannelUtils::IsAllowReadBtn() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_READ_BTN, ""); }
bool YxChannelUtils::IsAllowMoreGame() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_MOREGAME, ""); }
bool YxChannelUtils::IsAllowForParent() { return CallAction_RetBool(ACTION_RETURN_STR_IS_ALLOW_FORPARENT, ""); }
bool YxChannelUtils::IsNotchScreen() { return CallAction_RetBool(ACTION_RETURN_STR_IS_NOTCHSCREEN, ""); }

int YxChannelUtils::GetNotchWidth() {
  const std::optional<std::string> answer = CallAction_RetStr(ACTION_RETURN_STR_GET_NOTCH_WIDTH, "");
  if (!answer) return 0;
  // A text that does not parse gives the same 0 as no answer.
  return ParseDecimalInt(*answer).value_or(0);
}

SystemLanguage YxChannelUtils::GetLanguageByChannel() {
  const std::optional<std::string> answer = CallAction_RetStr(ACTION_RETURN_STR_GET_SYSTEM_LANGUAGE, "");
  // An unset optional equals neither text, so a missing answer falls through to the device
  // language, as does a different spelling such as "Chinese".
  if (answer == "chinese") return SystemLanguage::Chinese;
  if (answer == "english") return SystemLanguage::English;
  // With no channel answer, ChineseTraditional gives Chinese and Japanese gives English.
  switch (FrameworkState<DeviceFactsStandIn>().language) {
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
      return SystemLanguage::Chinese;
    default:
      return SystemLanguage::English;
  }
}

}  // namespace VENKO
