/*
 * Looks the store up again on each call, so a missing runtime and a missing store end in the same
 * exception.
 */
#include "framework/storage/game_prefs.h"

#include <stdexcept>

#include "engine/core/runtime.h"

eng::Preferences& GamePrefs() {
  eng::Runtime* rt = eng::Runtime::Current();
  eng::Preferences* prefs = rt ? rt->GetServices().Find<eng::Preferences>() : nullptr;
  if (!prefs) throw std::logic_error("no preferences store is installed in the runtime");
  return *prefs;
}
