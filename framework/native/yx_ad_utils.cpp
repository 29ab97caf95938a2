/*
 * Sends ad requests one way to the native ad class. Both named requests go through
 * CallAction_Void, which drops the call when there is no native layer.
 */
#include "framework/native/yx_ad_utils.h"

#include <string>

#include "engine/platform/native_layer.h"
#include "framework/app/framework_runtime.h"

namespace VENKO {

void YxAdUtils::CallAction_Void(int actiontype, std::string_view param) {
  if (eng::NativeLayer* layer = FrameworkNativeLayer("YxAdUtils", actiontype))
    layer->CallStatic(eng::native::kAdClass, eng::native::kAdVoid, actiontype, param);
}

// The enum value travels as decimal text, so LEVEL_RESUME is sent as "2".
void YxAdUtils::ShowFullAd(FullAdLevel location) {
  CallAction_Void(ACTION_VOID_SHOW_FULLAD, std::to_string(static_cast<int>(location)));
}

void YxAdUtils::SetAdSwitch(std::string_view switchTag) { CallAction_Void(ACTION_VOID_SET_AD_SWITCH, switchTag); }

}  // namespace VENKO
