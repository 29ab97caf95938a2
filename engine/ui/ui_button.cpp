/*
 * Runs a button's click list and fades its target widget between resting, pressed and disabled
 * colours. OnPress and SetIsEnabled pick a colour and hand it to TweenTo, which applies it at once
 * or starts a fade that OnFrame carries on. The current button is kept in UiSystem, not here.
 */
#include "engine/ui/ui_button.h"

#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_system.h"

namespace eng {

void UiButton::Describe(TypeBuilder<UiButton>& b) {
  b.Field("onClick", &UiButton::on_click)
      .Field("tweenTarget", &UiButton::tween_target)
      .Field("pressedColor", &UiButton::pressed_color)
      .Field("disabledColor", &UiButton::disabled_color)
      .Field("duration", &UiButton::duration)
      .Field("isEnabled", &UiButton::is_enabled_)
      .Method("OnPress", &UiButton::OnPress)
      .Method("OnClick", &UiButton::OnClick);
}

UiWidget* UiButton::TargetWidget() const {
  Object* o = tween_target.IsNull() ? &GetObject() : tween_target.Get();
  return o ? o->GetComponent<UiWidget>() : nullptr;
}

Color UiButton::DefaultColor() {
  // The flag is set even when no widget is found, so the colour is looked up once; SetDefaultColor
  // overrides it at any time.
  if (!has_default_) {
    if (UiWidget* w = TargetWidget()) default_color_ = w->GetColor();
    has_default_ = true;
  }
  return default_color_;
}

void UiButton::SetDefaultColor(Color color) {
  default_color_ = color;
  has_default_ = true;
}

void UiButton::SetIsEnabled(bool enabled) {
  is_enabled_ = enabled;
  if (auto* c = GetObject().GetComponent<UiCollider>()) c->SetEnabled(enabled);
  TweenTo(enabled ? DefaultColor() : disabled_color);
}

void UiButton::OnPress(bool pressed) {
  // A release that arrives after disabling is ignored, so it cannot replace the disabled tint.
  if (!IsEnabled()) return;
  TweenTo(pressed ? pressed_color : DefaultColor());
}

void UiButton::OnClick() {
  if (!IsEnabled()) return;
  UiSystem& ui = UiSystem::Of(GetRuntime());
  // Clicks can nest, so the earlier button is put back afterwards. A Ref holds it because the
  // click list may destroy it.
  Ref<UiButton> previous(ui.CurrentButton());
  ui.SetCurrentButton(this);
  on_click.Invoke();
  ui.SetCurrentButton(previous.Get());
}

UiButton* UiButton::Current(Runtime& rt) { return UiSystem::Of(rt).CurrentButton(); }
void UiButton::SetCurrent(Runtime& rt, UiButton* button) { UiSystem::Of(rt).SetCurrentButton(button); }

void UiButton::TweenTo(Color color) {
  UiWidget* w = TargetWidget();
  if (!w) return;
  DefaultColor();  // read the resting colour before the first change
  if (duration <= 0.0f || !IsActiveAndEnabled()) {
    w->SetColor(color);
    tweening_ = false;
    return;
  }
  // Starting from the colour now shown lets a new fade take over an unfinished one without a jump.
  from_ = w->GetColor();
  to_ = color;
  elapsed_ = 0.0f;
  tweening_ = true;
}

void UiButton::OnFrame() {
  if (!tweening_) return;
  UiWidget* w = TargetWidget();
  if (!w) {
    tweening_ = false;
    return;
  }
  elapsed_ += GetRuntime().GetClock().UnscaledDeltaTime();
  // With a duration of 0.2, 0.05 seconds elapsed gives t = 0.25, a quarter of the way.
  float t = elapsed_ / duration;
  if (t >= 1.0f) {
    w->SetColor(to_);
    tweening_ = false;
  } else {
    w->SetColor(Lerp(from_, to_, t));
  }
}

}  // namespace eng
