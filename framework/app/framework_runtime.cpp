/*
 * Finds the current runtime and two of its optional services for the static helpers. A missing
 * runtime throws, whereas a missing service is reported through eng::Check and comes back as null,
 * so callers must test the pointer before using it.
 */
#include "framework/app/framework_runtime.h"

#include <stdexcept>
#include <string>

#include "engine/platform/files.h"
#include "engine/platform/native_layer.h"

eng::Runtime& FrameworkRuntime() {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) throw std::logic_error("the framework was called with no runtime alive");
  return *rt;
}

eng::NativeLayer* FrameworkNativeLayer(std::string_view caller, int action) {
  eng::NativeLayer* layer = FrameworkRuntime().GetServices().Find<eng::NativeLayer>();
  eng::Check(layer != nullptr, std::string(caller) + ": no native layer is installed; action " +
                                   std::to_string(action) + " is not sent");
  return layer;
}

eng::Files* FrameworkFiles(std::string_view caller) {
  eng::Files* files = FrameworkRuntime().GetServices().Find<eng::Files>();
  eng::Check(files != nullptr, std::string(caller) + ": the run has no file service");
  return files;
}
