/*
 * Claims the runtime's single application object, equips the library object and runs the per-frame
 * work. OnCreate leads to SuperOnAwake, which stores the instance in per-run state; the start and
 * after-frame steps check that state before acting, and OnDestroy gives the place up again. Both
 * the application's own object and the library object are marked persistent.
 */
#include "framework/app/yx_application.h"

#include <stdexcept>

#include "engine/input/input.h"
#include "framework/app/framework_runtime.h"
#include "framework/app/yx_utils_startup.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/native/native_action_codes.h"
#include "framework/native/native_bridge.h"
#include "framework/native/yx_native_delegate.h"

namespace {

struct ApplicationState {
  eng::Ref<YxApplication> s_instance;
  eng::Ref<eng::Object> library;  // the library object this run created
};

ApplicationState& State() { return FrameworkState<ApplicationState>(); }

template <class T>
T* GetOrAdd(eng::Object* object) {
  if (T* existing = object->GetComponent<T>()) return existing;
  return object->AddComponent<T>();
}

}  // namespace

void YxApplication::Describe(eng::TypeBuilder<YxApplication>& b) {
  b.Field("Sound2dEnabled", &YxApplication::Sound2dEnabled).Field("SoundListener", &YxApplication::SoundListener);
}

YxApplication* YxApplication::AppInstance() {
  eng::Runtime* rt = eng::Runtime::Current();
  return rt ? State().s_instance.Get() : nullptr;
}

eng::Transform* YxApplication::LibraryGameObject() {
  eng::Runtime* rt = eng::Runtime::Current();
  if (!rt) return nullptr;
  eng::Object* library = State().library.Get();
  return library ? &library->GetTransform() : nullptr;
}

// Changes the flag and the listener only: a player left out at creation is not added here, and
// running sounds are not stopped.
void YxApplication::SetSound2dEnabled(bool enable) {
  Sound2dEnabled = enable;
  if (enable)
    YxSound2D::CreateAudioListener();
  else
    YxSound2D::RemoveAudioListener();
}

void YxApplication::SuperOnAwake() {
  ApplicationState& state = State();
  // The refusal comes before any change, so a rejected second object leaves the frame rate, the
  // instance and the library object as they were.
  if (YxApplication* existing = state.s_instance.Get(); existing && existing != this)
    throw std::logic_error(kSecondInstanceError);
  eng::Runtime& rt = GetRuntime();
  rt.GetClock().SetTargetFrameRate(60);
  state.s_instance = this;

  eng::Object* library = rt.Find(kLibraryObjectName);
  if (!library) {
    library = rt.CreateObject(kLibraryObjectName);
    state.library = library;
  }
  rt.MarkPersistent(library);
  // A reused library object may carry its receiver already: a second one would hear every
  // native message twice.
  GetOrAdd<YxNativeDelegate>(library);
  if (Sound2dEnabled) {
    GetOrAdd<YxSound2D>(library);
    // The player adds a listener while it is created, so the removal has to come after it.
    if (!SoundListener) YxSound2D::RemoveAudioListener();
  }
  rt.MarkPersistent(&GetObject());
}

void YxApplication::SuperOnStart() { OnApplicationStart(); }

void YxApplication::OnCreate() { SuperOnAwake(); }

bool YxApplication::IsTheInstance() const { return State().s_instance.Get() == this; }

void YxApplication::OnStart() {
  if (IsTheInstance()) SuperOnStart();
}

void YxApplication::OnAfterFrame() {
  if (!IsTheInstance()) return;
  if (eng::Input* input = GetRuntime().GetServices().Find<eng::Input>();
      input && input->GetKeyUp(eng::key::kMenu))
    YxUtilsBridge::CallAction_Void(YxUtilsActionCodes::ACTION_VOID_CONFIRM_QUIT, "");
  // The derived class's hook runs before the framework's own step.
  SuperLateUpdate();
  YxUtilsStartup::FrameworkLateUpdate();
}

void YxApplication::OnDestroy() {
  ApplicationState& state = State();
  // A refused second object must not clear the accepted one's place when it is destroyed.
  if (state.s_instance.Get() == this) state.s_instance.Reset();
}
