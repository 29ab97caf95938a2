/*
 * Turns a widget's colour into a get/set property and has the tween manager move only its alpha;
 * FadeWidgetAlpha dereferences the widget at once, so it must not be null.
 */
#include "widgets/widget_alpha.h"

#include "engine/tween/tween_manager.h"

eng::TweenProperty<eng::Color> WidgetColorProperty(eng::UiWidget* widget) {
  eng::Ref<eng::UiWidget> ref(widget);
  return {widget, [ref] { return ref->GetColor(); }, [ref](eng::Color c) { ref->SetColor(c); }};
}

eng::Tween& FadeWidgetAlpha(eng::UiWidget* widget, float alpha, float duration) {
  eng::TweenManager& tweens = eng::TweenManager::Of(widget->GetRuntime());
  return tweens.Alpha(WidgetColorProperty(widget), alpha, duration).SetId(widget);
}
