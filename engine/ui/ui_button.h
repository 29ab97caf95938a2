#pragma once
// A toolkit button: on "OnClick" it runs its click list in order, naming itself the
// current button meanwhile; pressing and disabling tint the widget of its tween target
// (a short colour transition on real time).

#include "engine/ui/ui_event_list.h"
#include "engine/ui/ui_widget.h"

namespace eng {

class UiButton : public Component {
  ENG_COMPONENT(UiButton, Component)
 public:
  static void Describe(TypeBuilder<UiButton>& b);

  EventList on_click;
  // The object whose widget shows the colour effect; none: this object.
  Ref<Object> tween_target;
  Color pressed_color{0.72f, 0.64f, 0.48f, 1.0f};
  Color disabled_color = Color::kGray;
  float duration = 0.2f;

  // Enabled and accepting clicks; a disabled button also turns its collider off.
  bool IsEnabled() const { return Enabled() && is_enabled_; }
  void SetIsEnabled(bool enabled);
  // The colour the target shows when neither pressed nor disabled (read from it at first use).
  Color DefaultColor();
  void SetDefaultColor(Color color);

  // Toolkit messages.
  void OnPress(bool pressed);
  void OnClick();

  // The button whose click list runs (or that game code named), none otherwise.
  static UiButton* Current(Runtime& rt);
  static void SetCurrent(Runtime& rt, UiButton* button);

 protected:
  void OnFrame() override;

 private:
  UiWidget* TargetWidget() const;
  void TweenTo(Color color);
  bool is_enabled_ = true;
  bool has_default_ = false;
  Color default_color_ = Color::kWhite;
  Color from_, to_;
  float elapsed_ = 0.0f;
  bool tweening_ = false;
};

}  // namespace eng
