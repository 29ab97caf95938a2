/*
 * Tweens the colours of a whole object tree through ids instead of pointers. Startup walks the
 * subtree and records a start and end for each component that is a TweenColorTarget; Render looks
 * each one up again and writes the mixed colour. The list is fixed at Startup, so components added
 * later are left alone. SetColorWithChildren uses the same walk to write a colour directly.
 */
#include "engine/tween/color_tree_tween.h"

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"

namespace eng {
namespace {
template <class F>
void ForEachColorTarget(Object& root, F&& f) {
  root.VisitSubtree([&](Object* o) {
    for (Component* c : o->Components())
      if (auto* target = dynamic_cast<TweenColorTarget*>(c)) f(*c, *target);
  });
}
}  // namespace

ColorTreeTween::ColorTreeTween(TweenManager& manager, Object& root, Color end, bool alpha_only, float duration)
    : Tween(manager, duration), root_(root.Id()), given_(end), alpha_only_(alpha_only) {}

void ColorTreeTween::Startup() {
  // Without this, a second Startup would list the components twice.
  parts_.clear();
  auto* root = static_cast<Object*>(Manager()->GetRuntime().Store().Resolve(root_));
  if (!root) return;
  ForEachColorTarget(*root, [&](Component& c, TweenColorTarget& target) {
    const Color start = target.GetTweenColor();
    Color end = given_;
    // Given alpha 0.5, a part that starts at alpha 0.25 ends at 0.5, or at 0.75 when relative.
    if (alpha_only_)
      end = start.WithAlpha(Relative() ? start.a + given_.a : given_.a);
    else if (Relative())
      end = start + given_;
    parts_.push_back(Part{c.Id(), start, end});
  });
}

void ColorTreeTween::Render(int loop, float t, bool) {
  const float e = Eased(loop, t);
  SlotStore& store = Manager()->GetRuntime().Store();
  for (const Part& part : parts_) {
    auto* target = dynamic_cast<TweenColorTarget*>(store.Resolve(part.component));
    if (!target) continue;  // that one went; the others go on
    Color c = TweenMath<Color>::Mix(part.start, part.end, e);
    if (Incremental() && loop > 0) c = TweenMath<Color>::Offset(c, part.start, part.end, loop);
    target->SetTweenColor(c);
  }
}

void SetColorWithChildren(Object* root, Color color) {
  if (!Check(root != nullptr, "SetColorWithChildren: no object")) return;
  ForEachColorTarget(*root, [&](Component&, TweenColorTarget& target) { target.SetTweenColor(color); });
}

}  // namespace eng
