#pragma once
// VnScrollview: a widget-toolkit scroll view that moves its content by springs. The content
// (the direct child "vsv__Grid") follows a pull point: while one finger holds it the pull
// point moves with the finger and the content follows at `Spring` per second; on release
// the pull point is thrown on by the last drag step times `Inertia`, kept inside the
// container, and the content glides after it at `AutoSpring`. Items forward their press
// and drag through VnScrollviewDragItem.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/math/types.h"

class VnScrollview : public eng::Component {
  ENG_COMPONENT(VnScrollview, eng::Component)
 public:
  static constexpr const char* kGridName = "vsv__Grid";

  // The sender and the movement applied to the content this frame.
  using EventScrolling = eng::Multicast<VnScrollview*, eng::Vec2>;

  static void Describe(eng::TypeBuilder<VnScrollview>& b);

  EventScrolling OnScrolling;  // every frame while the grid exists, a zero movement included
  eng::Vec2 ContainerSize{1.0f, 1.0f};  // centred on the view's origin
  float Spring = 10.0f;                 // follow rate while held
  float AutoSpring = 3.0f;              // follow rate after release
  float Inertia = 1.0f;                 // factor on the last drag step added on release
  eng::Vec2 DragScale{1.0f, 1.0f};      // per axis; 0 locks an axis

  // Finds or makes the grid and measures the items again.
  void Refresh();
  void Press(bool pressed);
  void Drag();
  // Releases the held touch without switching to the gliding rate.
  void RemoveEventFocus();
  // The pull point to one end on the x axis (nothing while the grid has no items).
  void MoveToTop();
  void MoveToBottom();
  void ResetSubGridSize();
  void FixedGrid();
  void RestrictPullPointInContainerRect();
  // Where the main camera's ray through the screen point meets the view's plane, view-local.
  eng::Vec2 CalcHitLocalPosition(eng::Vec2 screenPos) const;
  eng::Vec3 L2W(eng::Vec3 p) const;

  eng::Object* SubGrid() const { return mSubGrid.Get(); }
  eng::Vec2 SubGridSize() const { return mSubGridSize; }
  eng::Vec2 SubGridOffset() const { return mSubGridOffset; }
  eng::Vec2 PullPoint() const { return mPullPoint; }
  int TouchId() const { return mTouchId; }
  bool IsAutoScroll() const { return mIsAutoScroll; }

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  bool HasItems() const { return mSubGridSize.x >= 0.0f && mSubGridSize.y >= 0.0f; }

  eng::Ref<eng::Object> mSubGrid;
  eng::Vec2 mSubGridSize{0.0f};    // extent of the item positions; negative infinity when empty
  eng::Vec2 mSubGridOffset{0.0f};  // centre of the item positions, grid-local
  eng::Vec2 mPullPoint{0.0f};      // view-local
  int mTouchId;
  eng::Vec2 mLastPos{0.0f};
  eng::Vec2 mLastMoveDir{0.0f};
  bool mIsAutoScroll = true;
};
