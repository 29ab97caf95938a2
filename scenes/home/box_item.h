#pragma once
// BoxItem: one tappable item of a pop-out box (DampBox). It wobbles with a damped squash and
// stretch when it pops out or is tapped, shrinks away when the box closes, shows the sprite
// prefix + (index + 1) and reports a tap to its box with its index.
//
// Taps pass a click throttle of their own (0.5 s of real time), so taps elsewhere in the
// scene never swallow a choice made here.

#include <string>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "framework/timers/ed_callbacks.h"

class DampBox;
class GuiEventDelegate;
class SchedulerAction;

class BoxItem : public eng::Component {
  ENG_COMPONENT(BoxItem, eng::Component)
 public:
  static constexpr const char* kClickKey = "BoxItem";
  static constexpr float kClickInterval = 0.5f;

  static void Describe(eng::TypeBuilder<BoxItem>& b);

  bool testMode = false;    // subscribe the tap at start, without a box opening
  bool startAni = false;    // wobble once at start
  bool clickEffect = true;  // wobble on every tap
  bool runEffect = false;   // a wobble runs; another is refused
  int index = 0;            // reported to the box's clickCall
  std::string path = "[Multi-Language Textures]";
  std::string prefix = "dance";
  eng::Ref<GuiEventDelegate> d;
  eng::Ref<DampBox> box;

  // The wobble: scale (DampMotion(t, 0.309, 5, 20), DampMotion(t, 0.204, 5, 20), 1) over
  // duration after delay; callback at the end. Ignored while one runs.
  void RunAni(float duration, float delay, ED_Void callback);
  // Shrinks to nothing over duration after delay, unsubscribes the tap, runs callback, then
  // destroys the item (destroy) or hides it.
  void Close(bool destroy, ED_Void callback, float duration, float delay);
  // The sprite prefix + (index + 1): from the folder `path` for a sprite renderer, by name for
  // a toolkit sprite.
  void ReloadSpr();
  // Subscribes ClickItem to the release of the touch adapter (once, however often called).
  void RegistEvent();
  void UnregistEvent();
  void ClickItem(GuiEventDelegate* sender);
  // Switches the item's colliders (physics and toolkit) on or off.
  void SetColliderEnable(bool enable);

  static float DampMotion(float x, float offset, float damping, float velocity);
  static float DampMotionInverse(float x, float offset, float damping, float velocity);
  // Hops `target` by delta with `jumps` arcs of `height` over duration after delay (see JumpBy);
  // callback at the end.
  static SchedulerAction* JumpBy(eng::Object* target, eng::Vec2 delta, float height, int jumps, float duration,
                                 float delay, ED_Void callback);

 protected:
  void OnStart() override;

 private:
  eng::Multicast<GuiEventDelegate*>::Id mTapId = 0;
};
