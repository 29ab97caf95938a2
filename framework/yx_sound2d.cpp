/*
 * Reads the stored mute flag; a missing key counts as 0, not muted.
 */
#include "framework/yx_sound2d.h"

#include "engine/platform/preferences.h"
#include "framework/framework_runtime.h"

bool YxSound2D::Mute() {
  const eng::Preferences* prefs = FrameworkRuntime().GetServices().Find<eng::Preferences>();
  return prefs && prefs->GetInt(kMuteKey, 0) == 1;
}
