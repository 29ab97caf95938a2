#pragma once
// ScrollView3D: a row of 3D entries (ScrollItem3D) moved by one finger on a drag plane
// (ScrollDrag), held between the markers `start` and `end` with damped over-scroll and a
// spring back, carried on by a quick release, and watched by a sphere at `midLine` that
// reports which entry has come to the middle. The margin between the end entries and their
// markers is the authored `moveOffset`, widened by 1.5 on x for screens nearer 4:3 than 16:9.

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/plane.h"
#include "engine/math/types.h"
#include "framework/timers/ed_callbacks.h"

class ScrollItem3D;

class ScrollView3D : public eng::Component {
  ENG_COMPONENT(ScrollView3D, eng::Component)
 public:
  static constexpr float kQuickRelease = 0.3f;  // seconds
  static constexpr float kCarryOn = 0.8f;       // share of the touch's displacement
  static constexpr float kNarrowScreenMargin = 1.5f;

  static void Describe(eng::TypeBuilder<ScrollView3D>& b);

  ED_Void_I clickEvent;
  ED_Void_I currentEvent;
  ED_Void touchEvent;

  bool vertical = true;
  bool horizontal = true;
  bool autoGrid = true;
  eng::Ref<eng::Object> start;
  eng::Ref<eng::Object> end;
  eng::Ref<eng::Object> midLine;
  float midRadiu = 1.0f;
  float strength = 5.0f;
  float backStrength = 10.0f;
  eng::Vec2 moveOffset{0.0f};  // as authored; never changed here
  eng::Vec2 cell{0.0f};

  bool canScroll = true;
  int currentIndex = -1;
  std::vector<eng::Ref<ScrollItem3D>> objs;
  eng::Plane dragPlane;
  eng::Ref<eng::Object> moveStart, moveEnd, originStart, originEnd;
  bool exe = false;

  void MoveTo(int index, float time, eng::Vec3 offset, ED_Void call = {});
  // The entry's world position; zero for an index outside the entries or a destroyed entry.
  eng::Vec3 GetItemPosition(int index) const;
  void ResetSider();
  // The margin in use: the authored one, widened on narrow screens.
  eng::Vec2 Margin() const { return mMargin; }

  void InitSider();
  void CheckCenter();
  eng::Vec3 CalcHitPosByScreenRayToGround();
  void DealSide(eng::Vec3& temp);
  void DisableSpring();
  void RunSpring(eng::Vec3 temp, bool care);
  void HorizontalSpring(eng::Vec3 temp, bool care);
  void VerticalSpring(eng::Vec3 temp, bool care);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void SpringTo(eng::Vec3 local, float springStrength, bool blockWhileMoving);
  // The carry-on target of a quick release, in the carousel's local space.
  eng::Vec3 CarryOnTarget(eng::Vec3 temp) const;
  eng::Vec2 mMargin{0.0f};
};
