#pragma once
// KeepSideWidget: a piece of interface docked to one of the nine screen sides, under the
// anchor object "UI Root/Screen_" + the side's name. It has two local positions computed
// from the bounds of its widgets: shown (its edge or corner on the anchor, inside the
// screen) and hidden (moved across that edge by its own width or height). Both are
// recomputed at every call, so a widget whose content changed size docks correctly.

#include <functional>

#include "engine/core/component.h"
#include "engine/tween/ease.h"
#include "engine/ui/ui_enums.h"

class KeepSideWidget : public eng::Component {
  ENG_COMPONENT(KeepSideWidget, eng::Component)
 public:
  // Receives the widget whose move or fade has ended.
  using EventKeepSideWidget = std::function<void(KeepSideWidget* sender)>;

  static constexpr float kDefaultDuration = 0.3f;
  static constexpr eng::Ease kDefaultEase = eng::Ease::InOutSine;

  static void Describe(eng::TypeBuilder<KeepSideWidget>& b);

  bool autoPlaceMove = false;  // at start: PlaceToSide(side, false)
  eng::AnchorSide side = eng::AnchorSide::Center;
  eng::Vec2 offset{0.0f};  // added to both positions

  // Docks the widget under the side's anchor at once, shown or hidden. Without the anchor
  // it goes to the scene root, placed as if the anchor stood at the world origin.
  void PlaceToSide(eng::AnchorSide side, bool isShowed = false);
  // Slides to the shown (hidden) position within the current parent, after `delay`; a
  // running slide is stopped where it is and its callback never runs.
  void MoveIn(float duration = kDefaultDuration, eng::Ease ease = kDefaultEase, EventKeepSideWidget callback = {},
              float delay = 0.0f);
  void MoveOut(float duration = kDefaultDuration, eng::Ease ease = kDefaultEase, EventKeepSideWidget callback = {},
               float delay = 0.0f);
  // Fades the alpha of the widget on this object to 1 (0); a later fade replaces a running
  // one. Needs a widget on the object.
  void FadeIn(float duration = kDefaultDuration, eng::Ease ease = kDefaultEase, EventKeepSideWidget callback = {});
  void FadeOut(float duration = kDefaultDuration, eng::Ease ease = kDefaultEase, EventKeepSideWidget callback = {});

  // The two positions for the current side (public for the callers that measure them).
  eng::Vec2 ShowLocalPosition() { return CalcShowLocalPosition(); }
  eng::Vec2 HideLocalPosition() { return CalcHideLocalPosition(); }

 protected:
  void OnStart() override;

  virtual eng::Vec2 CalcShowLocalPosition();
  virtual eng::Vec2 CalcHideLocalPosition();

 private:
  void MoveTo(eng::Vec2 target, float duration, eng::Ease ease, EventKeepSideWidget callback, float delay);
  void FadeTo(float alpha, float duration, eng::Ease ease, EventKeepSideWidget callback);
  // -centre plus the side term chosen by `shown`, plus the offset.
  eng::Vec2 SidePosition(bool shown);
};
