/*
 * Receives named calls, passing messages to the bridge and foreground or background changes to the
 * application object.
 */
#include "framework/yx_native_delegate.h"

#include "framework/native_bridge.h"
#include "framework/yx_application.h"

void YxNativeDelegate::Native_Callback(std::string param) { YxUtilsBridge::Native_Callback(param); }

void YxNativeDelegate::ApplicationWillEnterForeground() {
  // The notification is dropped when no application object is recorded.
  if (YxApplication* app = YxApplication::AppInstance()) app->OnApplicationWillEnterForeground();
}

void YxNativeDelegate::ApplicationDidEnterBackground() {
  if (YxApplication* app = YxApplication::AppInstance()) app->OnApplicationDidEnterBackground();
}

// Registers the handlers under the names by which they can be called.
void YxNativeDelegate::Describe(eng::TypeBuilder<YxNativeDelegate>& b) {
  b.Method("Native_Callback", &YxNativeDelegate::Native_Callback)
      .Method("ApplicationWillEnterForeground", &YxNativeDelegate::ApplicationWillEnterForeground)
      .Method("ApplicationDidEnterBackground", &YxNativeDelegate::ApplicationDidEnterBackground);
}
