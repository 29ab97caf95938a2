#pragma once
// ScrollItem: one catalogue item in a tray page, made from the item template and tied to one
// tray-item record. It shows the record's icon with one of four marks (none, selected, new,
// level limit) and turns touches on the icon's DragObject into item events: a tap or a pull
// chooses the item; on a draggable item a pull in the tray's drag direction lifts the icon out
// so that it follows the finger onto the scene, where the owner decides on release whether it
// stays (OnMoveEnd true) or flies back.
//
// Gestures, and the events the owner sees in order:
//   tap:                 OnTouchBegin; at release OnTouchEnd, OnClick
//   scroll (no lift):    OnTouchBegin; at release OnTouchEnd
//   pull-click:          OnTouchBegin; OnClick at the opening step (the touch is taken away)
//   lift and drop:       OnTouchBegin; OnDragOut; OnMoving per step; OnTouchEnd, OnMoveEnd;
//                        OnReturnBack when the answer was true

#include <string>
#include <utility>

#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/core/result_multicast.h"
#include "engine/math/types.h"
#include "engine/ui/ui_label.h"
#include "engine/ui/ui_sprite.h"
#include "framework/behaviours/dirty_object.h"

class DragObject;
class ScrollItemTemplate;
namespace eng {
class TemplateAsset;
class UiDragScrollView;
class UiScrollView;
}  // namespace eng

// The item template of a run of items (a tray page makes all of its items at once): looked
// up by its path at the first item and again only once the loaded one has gone.
class ScrollItemPrefab {
 public:
  explicit ScrollItemPrefab(std::string path) : path_(std::move(path)) {}
  const std::string& Path() const { return path_; }
  // The template; none when the path holds none (the resources said why).
  const eng::TemplateAsset* Get();

 private:
  std::string path_;
  eng::Ref<eng::TemplateAsset> loaded_;
};

class ScrollItem : public DirtyObject {
  ENG_COMPONENT(ScrollItem, DirtyObject)
 public:
  enum class State { Normal = 0, Selected = 1, New = 2, LevelLimit = 3 };

  using EventNormal = eng::Multicast<ScrollItem*>;
  using EventMoving = eng::Multicast<ScrollItem*, eng::Vec3>;
  using EventCollision = eng::ResultMulticast<ScrollItem*, eng::Vec3>;

  // The preferences key prefix of the new mark: 1 (or absent) until the item is first chosen.
  static constexpr const char* kNewSignPrefix = "IsNewSign_";
  static constexpr float kFadeTime = 0.3f;

  EventNormal OnTouchBegin;
  EventNormal OnTouchEnd;
  EventNormal OnDragOut;
  EventNormal OnClick;
  EventMoving OnMoving;          // world position of the icon's collision point
  EventCollision OnMoveEnd;      // true: the dropped icon stays
  EventNormal OnReturnBack;

  const ScrollItemTemplate* Template = nullptr;
  float moveMinDistance = 25.0f;  // tolerance across the drag direction, UI units
  int index = -1;
  std::string key;
  bool mIsMoved = false;

  // Instantiates the template at prefabPath under parent at localPos and ties it to the record
  // of dressKey (none when the catalogue lacks it). None, logged, when the template is missing.
  static ScrollItem* Generate(const std::string& prefabPath, const std::string& dressKey, eng::Object* parent,
                              eng::Vec3 localPos, eng::Vec2 dragValue);
  // The same with the record given (none: no record).
  static ScrollItem* Generate(const std::string& prefabPath, const ScrollItemTemplate* record, eng::Object* parent,
                              eng::Vec3 localPos, eng::Vec2 dragValue);
  static ScrollItem* Generate(ScrollItemPrefab& prefab, const ScrollItemTemplate* record, eng::Object* parent,
                              eng::Vec3 localPos, eng::Vec2 dragValue);

  State CurState() const { return mCurState; }
  // A different state is stored and drawn on the next frame; the same one changes nothing.
  void SetCurState(State state);

  // A copy of the icon under the item; with createEvent it becomes the item's new, touchable
  // icon (growing in over 0.3 s) and the old one stays with whoever kept it.
  eng::UiSprite* CloneIcon(bool createEvent = false);

  eng::UiSprite* Icon() const { return mIcon.Get(); }
  DragObject* IconDrag() const;
  eng::Vec2 DragValue() const { return mDragValue; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnDoRefresh() override;

  void ShowElement(eng::UiSprite* element);
  void HideElement(eng::UiSprite* element);
  eng::Vec3 GetOffsetPos();
  eng::Vec3 GetCollisionPos();

  bool OnIconTouchBegin(DragObject* sender);
  bool OnIconMoving(DragObject* sender, eng::Vec2 delta);
  bool OnIconTouchEnd(DragObject* sender);
  bool OnIconGoback(DragObject* sender);

 private:
  void BindIcon(DragObject* drag);
  void LiftOut(DragObject* sender);
  // Takes the touch away, undoes the press bounce and raises OnClick.
  void PullClick(DragObject* sender, bool raise);
  void FadeElement(eng::UiSprite* element, float alpha);
  eng::UiDragScrollView* IconScrollLink() const;
  static eng::UiScrollView* ScrollOf(eng::UiDragScrollView* link);
  void SetIconSprite(const std::string& name);

  State mCurState = State::Normal;
  eng::Ref<eng::Object> mBoxsRoot;
  eng::Ref<eng::UiSprite> mNew;
  eng::Ref<eng::UiSprite> mIcon;
  eng::Ref<eng::UiSprite> mSelected;
  eng::Ref<eng::UiSprite> mLevelBox;
  eng::Ref<eng::UiLabel> mLevelLab;
  bool mIsClick = false;
  eng::Vec2 mLastTouchPos{0.0f};
  eng::Vec2 mDragValue{0.0f};
  int originDepth = 0;
};
