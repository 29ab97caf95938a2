#pragma once
// Alpha fades of toolkit widgets. A fade carries its widget as both id and target, so a
// kill by the widget stops it, and it is dropped with the widget.

#include "engine/tween/tween.h"
#include "engine/tween/tween_property.h"
#include "engine/ui/widget.h"

eng::TweenProperty<eng::Color> WidgetColorProperty(eng::UiWidget* widget);
// The widget's alpha from its current value to `alpha` over `duration` seconds.
eng::Tween& FadeWidgetAlpha(eng::UiWidget* widget, float alpha, float duration);
