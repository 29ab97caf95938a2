/*
 * Runs the set-up steps in sequence on one runtime, registering the component types first.
 */
#include "framework/framework_setup.h"

#include "engine/platform/native_delivery.h"
#include "framework/framework_types.h"
#include "framework/setting_asset.h"

void InstallFramework(eng::Runtime& rt) {
  RegisterFrameworkTypes(rt.Types());
  rt.Service<eng::NativeDelivery>();
  InstallSettingsLanguageSource();
}
