#pragma once
// The framework's application object: the first game code that runs. It makes itself the one
// application instance of the run, caps the frame rate, creates the persistent library object
// "_VnLibraryCore_" with the native-message receiver and the sound player, and keeps itself
// and that object across every scene load. After every frame it watches the Menu key and runs
// the framework's after-frame step. The game derives its own application class from it.

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Transform;
}

class YxApplication : public eng::Component {
  ENG_COMPONENT(YxApplication, eng::Component)

 public:
  // The more-games notifications the native layer raises.
  enum class MoreGameEvent { Show = 0, Close = 1, Selected = 2 };

  static constexpr const char* kLibraryObjectName = "_VnLibraryCore_";
  static constexpr const char* kSecondInstanceError = "VnLibrary: There can be only one instance for YxApplication.";

  static void Describe(eng::TypeBuilder<YxApplication>& b);

  // Add the sound player to the library object at creation.
  bool Sound2dEnabled = true;
  // False: the sound player's audio listener is removed right after it was added.
  bool SoundListener = true;

  // The one live application object, or nullptr (none yet, or destroyed).
  static YxApplication* AppInstance();
  // The transform of the library object this run's application object created (nullptr when
  // it reused one, or none was created yet).
  static eng::Transform* LibraryGameObject();

  // Stores the flag; true asks the sound player for its listener, false removes it.
  void SetSound2dEnabled(bool enable);

  // Creation steps (refuses a second instance by throwing std::logic_error).
  virtual void SuperOnAwake();
  // Calls OnApplicationStart.
  virtual void SuperOnStart();
  virtual void SuperLateUpdate() {}
  virtual void OnApplicationStart() {}
  // Hooks the native bridge calls on the application object; they do nothing here.
  virtual void OnApplicationWillEnterForeground() {}
  virtual void OnApplicationDidEnterBackground() {}
  virtual void OnMoreGameEvent(MoreGameEvent /*e*/) {}

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnAfterFrame() override;
  void OnDestroy() override;

 private:
  // True for the accepted instance; a refused second one stays inert (no start, no
  // after-frame step), so the start-up never runs twice.
  bool IsTheInstance() const;
};
