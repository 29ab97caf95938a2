#pragma once
// DisplayBar: the row of four move slots of the dance scene ("Item1".."Item4" below
// "UI Root/Screen_Top", each a BarItem with its RadioSlider). Moves come in by a tap (first
// free slot) or a drop (the icons from that slot on make room); bar icons are dragged to
// another slot, off the bar to delete them, or closed with their close button. The filled
// slots are always 0 .. k-1, and their move indices left to right are the dance.

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"

class BarItem;
class DragObject;

class DisplayBar : public eng::Component {
  ENG_COMPONENT(DisplayBar, eng::Component)
 public:
  enum class CollitionState { NOMARK = 0, WITHMARK = 1, MARKNOTSAME = 2 };
  using ChangedCallback = eng::Multicast<int, bool>;  // move index, reset

  static void Describe(eng::TypeBuilder<DisplayBar>& b);

  ChangedCallback changeCallBack;
  int currentItemNum = 3;  // index of the last slot
  int defaultDepth = 2;
  float itemScaleTo = 0.8f;
  float itemRunTime = 0.5f;
  float itemScaleTime = 0.2f;
  float currentSliderDuration = 0;
  bool runSliderEffect = false;
  eng::Ref<eng::Object> close;  // template of the close button
  float INTERVAL = 113;
  eng::Vec2 ORIGIN{-398, -60};
  std::vector<eng::Ref<BarItem>> markList;
  eng::Ref<BarItem> currentMark;
  eng::Ref<BarItem> collidedMark;
  CollitionState state = CollitionState::NOMARK;
  int lastItemNum = 3;
  int tempType = -1;

  bool Enabled() const { return enable; }
  void SetEnabled(bool value);

  void changeItemClick(eng::Object* icon, int type);
  void changeItem(eng::Object* icon, BarItem* slot, int type);
  // The slot under the touch of a dragged tray icon (none); a full bar raises "ShowNullPop".
  BarItem* isCollided();
  bool isFull();
  int getCurrentItemNum() const;
  std::vector<int> getOrder() const;
  void stopSliderAnimation();

  // Slot geometry and lookups.
  eng::Vec3 getPosByIndex(int i) const;
  BarItem* getMarkByIndex(int i) const;
  eng::Object* getNodeByIndex(int i) const;
  BarItem* getMarkByNode(const eng::Object* icon) const;
  int getNullIndex(int i) const;
  void changeMarkNode(int i);
  void rearrange(int i);
  void runBack(int i = -1);
  void runOvalCompareIndex(int i);
  void setNullMark() { currentMark = nullptr; }

  // The drag handlers of every bar icon.
  bool OnTouchBegin(DragObject* drag);
  bool OnMoving(DragObject* drag, eng::Vec2 delta);
  bool OnTouchEnd(DragObject* drag);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void InitMark();
  void runMove(BarItem* slot, eng::Object* icon, int i, std::function<void()> callback);
  void runAdjust(eng::Object* icon, int i, bool run, int type);
  void addEvent(eng::Object* icon, bool scale, std::function<void()> callback = {});
  void complete(DragObject* drag);
  void playSliderAnimation(BarItem* slot);
  void DeleteItem(eng::Object* icon);
  void AddClose(eng::Object* icon);
  static void Raise(const char* event);
  static void PressedForm(eng::Object* icon);

  bool enable = true;
};
