#pragma once
// The receiver of the native layer's messages, on the library object "_VnLibraryCore_". The
// native layer addresses its messages to that object by method name.

#include <string>

#include "engine/core/component.h"

class YxNativeDelegate : public eng::Component {
  ENG_COMPONENT(YxNativeDelegate, eng::Component)

 public:
  // A callback message "tag#$#value#$#action", handed to YxUtils::Native_Callback.
  void Native_Callback(std::string param);
  // Passed on to the application object's hooks when one exists.
  void ApplicationWillEnterForeground();
  void ApplicationDidEnterBackground();

  static void Describe(eng::TypeBuilder<YxNativeDelegate>& b);
};
