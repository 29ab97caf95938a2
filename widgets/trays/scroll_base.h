#pragma once
// ScrollBase: a tray filled from a sprite atlas. Every sprite whose name is the prefix followed
// by more (its pressed form "_a" aside) gets one copy of the item template, named and showing
// prefix + its number from 1; the items are laid out as a column (sides Left and Right) or a
// row (Bottom), and their touches become the tray's callbacks. An item pulled out of the tray
// (a nearly straight step of more than |dragOffset| towards the screen) follows the finger; the
// scene's OnItemMoving answer at the release decides whether it stays (a fresh icon grows in
// the tray) or flies back. The sliding trays derive from it.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_atlas.h"

namespace eng {
class UiScrollView;
}
class ScrollItemBase;

enum class ScrollState { Default = 0, Showed = 1, Hided = 2, Showing = 3, Hiding = 4 };

class ScrollBase : public eng::Component {
  ENG_COMPONENT(ScrollBase, eng::Component)
 public:
  enum class Direction { Top = 0, Bottom = 1, Left = 2, Right = 4, LeftRignt = 6, TopBottom = 1 };

  using ScrollCallBack = std::function<void(ScrollItemBase*)>;
  using ScrollBoolCallBack = std::function<bool(ScrollItemBase*)>;

  // The steepest step across the pull direction that still pulls an item out, in UI units.
  static constexpr float kPullCrossLimit = 10.0f;

  static void Describe(eng::TypeBuilder<ScrollBase>& b);

  ScrollCallBack OnItemTouchBegin;
  ScrollCallBack OnItemTouchEnd;
  ScrollCallBack OnItemClick;
  ScrollCallBack OnItemMoveBegin;
  ScrollBoolCallBack OnItemMoving;  // true: the icon is over a place that takes it
  ScrollCallBack OnItemMoveEnd;

  eng::Ref<eng::Object> itemPrefab;
  eng::Ref<eng::Atlas> atlas;
  eng::Ref<eng::UiScrollView> scrollView;
  Direction dir = Direction::Right;
  std::string prefix;
  float offset = 30.0f;
  float dragOffset = 5.0f;
  bool canMove = true;
  std::vector<eng::Ref<eng::Object>> itemList;
  std::vector<eng::AtlasSprite> sprList;
  ScrollState state = ScrollState::Default;

  // Builds the items once; later calls only hide the template again.
  void GenerateItems();
  void ClearItems();
  // None outside the list; none with the error "NO Item" when the item's object is gone.
  ScrollItemBase* GetItemByIndex(int index);
  // The signed pull threshold: +|dragOffset|, negative for the sides Right and Bottom.
  float GetDragOffset();
  // Whether one drag step pulls an item out, for this side.
  bool PullsOut(eng::Vec2 step);

  // The tray's switch (not the component's): the scroll view and every item's forwarder.
  bool Enabled() const { return enable; }
  void SetEnabled(bool value);

 protected:
  void OnStart() override;
  virtual void InitEvent();
  virtual void GenerateItemEvent(ScrollItemBase* item, int index);

 private:
  // The names of the counted sprites, in atlas order.
  std::vector<std::string> CountedSprites() const;
  bool enable = true;
  eng::Vec2 mCellSize{0.0f};
};
