#pragma once
// The seam through which tweens drive things that this module does not know: widget,
// panel, sprite and canvas-graphic colours and alphas, fill amounts, anchored positions,
// material colours and named floats. The module that owns such a thing describes each of
// its tweenable values once as a TweenProperty, and its tween is then one line:
//
//   TweenProperty<Color> WidgetColor(Widget* w) {
//     Ref<Widget> r(w);
//     return {w, [r] { return r->Color(); }, [r](Color c) { r->SetColor(c); }};
//   }
//   Tween& ColorTo(TweenManager& m, Widget* w, Color c, float d) { return m.To(WidgetColor(w), c, d); }
//   Tween& AlphaTo(TweenManager& m, Widget* w, float a, float d) { return m.Alpha(WidgetColor(w), a, d); }
//
// The property's target binds the tween: it is what kills by target match, and when it is
// an entity the tween is dropped with it (and never calls get or set after it is gone).
//
// Components that take part in "the colour of an object and all its children" tweens
// (renderers: their material's main colour) implement TweenColorTarget.

#include <functional>

#include "engine/math/color.h"
#include "engine/tween/tween_id.h"

namespace eng {

template <class T>
struct TweenProperty {
  TweenId target;              // none: bound to nothing
  std::function<T()> get;      // read once, when the tween starts (may be empty for FromTo)
  std::function<void(T)> set;  // written at every step
};

class TweenColorTarget {
 public:
  virtual Color GetTweenColor() const = 0;
  virtual void SetTweenColor(Color color) = 0;

 protected:
  ~TweenColorTarget() = default;
};

}  // namespace eng
