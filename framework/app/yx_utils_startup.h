#pragma once
// The start-up group of YxUtils: the first-run flags, the native version flag, and the two
// steps the application object runs (the start routine once, the after-frame step every
// frame).

namespace YxUtilsStartup {
// "isFirstRunAfterInstall" reads 1 (absent counts as 1): true for the whole first run.
bool IsFirstRunAfterInstall();
// "IsNewVenkoAndroidNativeVersion" reads 1 (absent counts as 0).
bool IsUseNewAndroidAdRule();
// Native query 136 with the version; the answer "Y" stores 1 (not saved here), any other
// answer changes nothing.
void SetVenkoNativeAndroidVersion(int version);
// The framework start routine: records the launch in the first-run flags, saves the store
// and asks the native version.
void FrameworkStart();
// The framework after-frame step: finishes a pending watermark append.
void FrameworkLateUpdate();
}  // namespace YxUtilsStartup
