#pragma once
// SceneBase: a mode controller of the dance scene. At start it finds the scene root when it
// is not set and runs `init`.

#include "engine/core/ref.h"
#include <functional>

#include "framework/behaviours/small_behaviours.h"

class PMiniGame;

class SceneBase : public BehaviourBase {
  ENG_COMPONENT(SceneBase, BehaviourBase)
 public:
  static void Describe(eng::TypeBuilder<SceneBase>& b);

  eng::Ref<PMiniGame> pbase;

 protected:
  void OnStart() override;
  // The controller's references, each missing one logged.
  virtual void CheckReferences() {}
  virtual void init() {}
  static void Raise(const char* event);
  static void Register(const char* event, std::function<void()> action);
};
