/*
 * Pairs a getter and a setter of a widget, panel or sprite into a tween property, then passes it
 * to the tween manager with an end value and a duration. The raw pointer goes straight into the
 * property, with no null check here.
 */
#pragma once
// Tweens of the widget toolkit's values: widget colour and alpha, panel alpha, sprite fill.

#include "engine/tween/property_of.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"

namespace eng {

inline TweenProperty<Color> WidgetColor(UiWidget* w) { return PropertyOf<Color>(w, &UiWidget::GetColor, &UiWidget::SetColor); }
inline TweenProperty<float> PanelAlpha(UiPanel* p) { return PropertyOf<float>(p, &UiPanel::Alpha, &UiPanel::SetAlpha); }
inline TweenProperty<float> SpriteFill(UiSprite* s) {
  return PropertyOf<float>(s, &UiSprite::FillAmount, &UiSprite::SetFillAmount);
}

inline Tween& ColorTo(TweenManager& m, UiWidget* w, Color c, float d) { return m.To(WidgetColor(w), c, d); }
// Widget alpha goes through the whole colour property, while the panel overload below tweens a
// plain float.
inline Tween& AlphaTo(TweenManager& m, UiWidget* w, float a, float d) { return m.Alpha(WidgetColor(w), a, d); }
inline Tween& AlphaTo(TweenManager& m, UiPanel* p, float a, float d) { return m.To(PanelAlpha(p), a, d); }
inline Tween& FillTo(TweenManager& m, UiSprite* s, float f, float d) { return m.To(SpriteFill(s), f, d); }

}  // namespace eng
