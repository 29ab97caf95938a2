#pragma once
// The run's file service when one is installed (so its change hook hears of what is
// written), else a plain one: for paths outside the game's folders, such as the device
// album and the native temporary folder.

#include "engine/platform/files.h"
#include "framework/app/framework_runtime.h"

class RunOrPlainFiles {
 public:
  RunOrPlainFiles() : installed_(FrameworkRuntime().GetServices().Find<eng::Files>()) {}
  eng::Files& Get() { return installed_ ? *installed_ : plain_; }

 private:
  eng::Files* installed_;
  eng::Files plain_;
};
