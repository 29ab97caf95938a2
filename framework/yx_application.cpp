/*
 * Records the first application object created and forgets it only when that same object is
 * destroyed.
 */
#include "framework/yx_application.h"

eng::Ref<YxApplication> YxApplication::s_instance;

YxApplication* YxApplication::AppInstance() { return s_instance.Get(); }

void YxApplication::OnCreate() {
  if (!s_instance) s_instance = this;
}

void YxApplication::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}
