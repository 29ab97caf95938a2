#include "framework/app/yx_utils_startup.h"

#include <string>

#include "engine/core/log.h"
#include "framework/app/framework_links.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"
#include "framework/storage/game_prefs.h"
#include "framework/storage/pref_keys.h"

bool YxUtilsStartup::IsFirstRunAfterInstall() { return GamePrefs().GetInt(pref_keys::kFirstRunAfterInstall, 1) == 1; }

bool YxUtilsStartup::IsUseNewAndroidAdRule() { return GamePrefs().GetInt(pref_keys::kNewNativeVersion, 0) == 1; }

void YxUtilsStartup::SetVenkoNativeAndroidVersion(int version) {
  const auto answer = YxUtilsBridge::CallAction_Retstr(YxUtilsActionCodes::_ACTION_RETSTR_VENKO_ANDROID_NATIVE_VERSION,
                                                       std::to_string(version));
  if (answer && *answer == YxUtilsBridge::ACTION_RESULT_YES) GamePrefs().SetInt(pref_keys::kNewNativeVersion, 1);
}

void YxUtilsStartup::FrameworkStart() {
  eng::LogInfo("111....");
  eng::Preferences& prefs = GamePrefs();
  // The second flag records the first launch; the first one turns off from the second on.
  if (prefs.GetInt(pref_keys::kFirstRunAfterInstall2, 1) == 1)
    prefs.SetInt(pref_keys::kFirstRunAfterInstall2, 0);
  else
    prefs.SetInt(pref_keys::kFirstRunAfterInstall, 0);
  prefs.Save();
  SetVenkoNativeAndroidVersion(2);
  eng::LogInfo("222....");
}

void YxUtilsStartup::FrameworkLateUpdate() {
  // Runs every frame: an unwired watermark pass is simply absent, not worth a warning each frame.
  if (auto& step = FrameworkLinks::Of().lateUpdateAppendWatermark) step();
}
