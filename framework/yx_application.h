#pragma once
// The framework's application object: only the members that the native bridge calls are
// declared here, as the start-up and lifetime work completes this class (its creation steps,
// the frame rate, the library object, the start-up actions) in this same file.

#include "engine/core/component.h"
#include "engine/core/ref.h"

class YxApplication : public eng::Component {
  ENG_COMPONENT(YxApplication, eng::Component)

 public:
  // The more-games notifications the native layer raises.
  enum class MoreGameEvent { Show = 0, Close = 1, Selected = 2 };

  // The one live application object, or nullptr (none yet, or destroyed).
  static YxApplication* AppInstance();

  // Hooks the native bridge calls on the application object; they do nothing here.
  virtual void OnApplicationWillEnterForeground() {}
  virtual void OnApplicationDidEnterBackground() {}
  virtual void OnMoreGameEvent(MoreGameEvent /*e*/) {}

 protected:
  // Records this object as AppInstance when none is recorded (completed by the start-up work,
  // which refuses a second instance).
  void OnCreate() override;
  void OnDestroy() override;

 private:
  static eng::Ref<YxApplication> s_instance;
};
