#pragma once
// The framework's smallest components: a watcher that reports each finished run of the
// object's named-clip player, an object that destroys itself after a delay, one that switches
// itself off a while after every enable, and the base with two switches of the scene
// controllers and the orbit camera.

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

// Sends `OnAnyAnimationCompleteMethod` (with its own object as the argument) to `EventTarget`
// in the first frame in which the object's clip player is seen stopped after playing.
class YxAnimationEventDelegate : public eng::Component {
  ENG_COMPONENT(YxAnimationEventDelegate, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxAnimationEventDelegate>& b);

  eng::Ref<eng::Object> EventTarget;
  std::string OnAnyAnimationCompleteMethod;
  bool m_isPlaying = false;
  bool m_pauseCheck = false;

  // Suspends the watch for `delay` seconds and forgets that the animation was playing.
  void PauseCheckOnce(float delay = 0.02f);
  void ResumeCheck();

 protected:
  void OnFrame() override;
};

// Destroys its object 0.01 s after its start plus `Delay` seconds (the value at that time).
class YxAutoDestroy : public eng::Component {
  ENG_COMPONENT(YxAutoDestroy, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxAutoDestroy>& b);

  float Delay = 2;

  // Destroys the object `Delay` seconds from now.
  void DoDestroySelf();

 protected:
  void OnStart() override;
};

// Deactivates its object `Delay` seconds after every enable.
class YxAutoInactive : public eng::Component {
  ENG_COMPONENT(YxAutoInactive, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<YxAutoInactive>& b);

  float Delay = 2;

  void DoInactiveSelf();
  // Replaces the pending switch-off by one `delay` seconds from now.
  void SetDelay(float delay);

 protected:
  void OnEnable() override;
};

class BehaviourBase : public eng::Component {
  ENG_COMPONENT(BehaviourBase, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<BehaviourBase>& b);

  bool debugLog = true;
  bool showGUI = false;
};
