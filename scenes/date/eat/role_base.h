#pragma once
// RoleBase: a seated character of the eating date. The animator integer "eat" picks what it
// does: 0 idle, a prop's index its eat or drink clip, 4..10 the conversation gestures 0..6.
// Taking a prop closes the character's box and plays the prop's clip; when that clip is over
// the box may open again, the character goes back to idle, takes props again 0.3 s later
// and the prop's `eatEvent` (a drink's replacement) runs.

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "framework/timers/ed_callbacks.h"

class CustomAnimator;
class DampBox;
class EatScene;
class Food;

class RoleBase : public eng::Component {
  ENG_COMPONENT(RoleBase, eng::Component)
 public:
  static constexpr const char* kEat = "eat";
  static constexpr const char* kCanEat = "canEat";
  static constexpr int kGestureBase = 4;
  static constexpr float kEatAgainDelay = 0.3f;
  // The partner's integer animator parameter by name.
  using GetInteractState = std::function<int(const std::string& name)>;

  static void Describe(eng::TypeBuilder<RoleBase>& b);

  eng::Multicast<int> aniEvent;  // a gesture ended: its index
  ED_Void eatEvent;              // runs when an eat clip ends; each prop sets or clears it
  GetInteractState interactState;
  eng::Ref<eng::Object> fork;
  eng::Ref<eng::Object> plate;
  std::string nodeLeft;
  std::string nodeRight;
  bool canEat = true;
  eng::Ref<CustomAnimator> ani;
  eng::Ref<DampBox> box;
  eng::Ref<eng::Object> ObjInHand;
  bool mIsPrincess = false;
  eng::Ref<EatScene> mPbase;

  // --- hooks, in slot order ---
  virtual void Eat(Food* food);
  virtual void Communicate(int index);

  // The length of the animator's next state on layer 0 (0 without one).
  float AniTime() const;
  // From a prop taken until its clip has ended (before the 0.3 s to take props again).
  bool IsEating() const { return mEating; }
  // The animator integer `name` (0 without an animator).
  int AnimatorInt(const std::string& name) const;
  // The meal's clip has put its prop away (its closing clip event came).
  void ClipClosed() { mClipClosed = true; }

 protected:
  void OnStart() override;
  // Who this is in log lines.
  std::string Who() const;

 private:
  void EndEat();
  // A clip that lacks its closing event would leave fork, plate and dish out for good.
  void PutAwayWithoutClipEvent();
  void EndGesture(int index);
  bool mEating = false;
  bool mClipClosed = true;
  bool mDish = false;  // the meal is eaten from the plate, not drunk
};
