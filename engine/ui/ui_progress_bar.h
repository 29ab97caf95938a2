#pragma once
// A progress bar: a value from 0 to 1 shown by its foreground widget (a filled sprite's
// fill amount, else the foreground's length against the bar's own widget) and an optional
// thumb at the value's place. A change of value runs `on_change` with the bar named as the
// current progress bar.

#include "engine/ui/ui_event_list.h"
#include "engine/ui/ui_widget.h"

namespace eng {

enum class ProgressDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class UiProgressBar : public Component {
  ENG_COMPONENT(UiProgressBar, Component)
 public:
  static void Describe(TypeBuilder<UiProgressBar>& b);

  Ref<UiWidget> foreground;
  Ref<Object> thumb;
  ProgressDirection direction = ProgressDirection::LeftToRight;
  // Above 1, values snap to this many evenly spaced steps.
  int number_of_steps = 0;
  EventList on_change;

  float Value() const { return value_; }
  // Clamps (and snaps); a changed value updates the visuals and notifies.
  void SetValue(float value);
  // Shows the current value again (after the foreground or thumb changed).
  void ForceUpdate();

  // The bar whose change notification runs; none otherwise.
  static UiProgressBar* Current(Runtime& rt);

 protected:
  void OnStart() override { ForceUpdate(); }
  bool Horizontal() const { return direction == ProgressDirection::LeftToRight || direction == ProgressDirection::RightToLeft; }
  bool Inverted() const { return direction == ProgressDirection::RightToLeft || direction == ProgressDirection::TopToBottom; }
  // The value at a point in the bar's local space (along its own widget's rectangle).
  float ValueAt(Vec3 local_point) const;

 private:
  float Snap(float value) const;
  float value_ = 1.0f;
  Vec2 full_size_{0.0f};  // the foreground's size at value 1 (read at first use)
};

// A progress bar the player drags: a press or a drag on its collider moves the value to
// the touch.
class UiSlider : public UiProgressBar {
  ENG_COMPONENT(UiSlider, UiProgressBar)
 public:
  static void Describe(TypeBuilder<UiSlider>& b);

  void OnPress(bool pressed);
  void OnDrag(Vec2 delta);

 private:
  void FollowTouch();
};

}  // namespace eng
