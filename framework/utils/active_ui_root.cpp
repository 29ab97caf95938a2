/*
 * Finds the UI root by name in the framework's runtime on each call, keeping no pointer between
 * calls.
 */
#include "framework/utils/active_ui_root.h"

#include "engine/core/object.h"
#include "engine/ui/ui_root.h"
#include "framework/app/framework_runtime.h"

eng::Object* ActiveUiRootObject() { return FrameworkRuntime().Find("UI Root"); }

eng::UiRoot* ActiveUiRoot() {
  eng::Object* root = ActiveUiRootObject();
  return root ? root->GetComponent<eng::UiRoot>() : nullptr;
}
