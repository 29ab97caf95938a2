/*
 * Receives messages that are addressed by method name and passes them on: callback texts to the
 * bridge, foreground and background notices to the application object. A notice that arrives while
 * there is no application object is dropped.
 */
#include "framework/native/yx_native_delegate.h"

#include "framework/app/yx_application.h"
#include "framework/native/native_bridge.h"

void YxNativeDelegate::Native_Callback(std::string param) { YxUtilsBridge::Native_Callback(param); }

void YxNativeDelegate::ApplicationWillEnterForeground() {
  if (YxApplication* app = YxApplication::AppInstance()) app->OnApplicationWillEnterForeground();
}

void YxNativeDelegate::ApplicationDidEnterBackground() {
  if (YxApplication* app = YxApplication::AppInstance()) app->OnApplicationDidEnterBackground();
}

// These strings are the names that messages are addressed to, so they must stay equal to what the
// native layer sends.
void YxNativeDelegate::Describe(eng::TypeBuilder<YxNativeDelegate>& b) {
  b.Method("Native_Callback", &YxNativeDelegate::Native_Callback)
      .Method("ApplicationWillEnterForeground", &YxNativeDelegate::ApplicationWillEnterForeground)
      .Method("ApplicationDidEnterBackground", &YxNativeDelegate::ApplicationDidEnterBackground);
}
