/*
 * Slides and fades a widget docked at a screen side. PlaceToSide stores the side, reparents the
 * object and positions it at once; MoveIn and MoveOut tween to positions that SidePosition derives
 * from the stored side, the current bounds and offset. Slides are keyed on the object and fades on
 * its widget, so a new slide replaces a slide and a new fade replaces a fade.
 */
#include "widgets/keep_side_widget.h"

#include <string>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tools.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui_widget.h"
#include "framework/utils/yx_utils.h"

namespace {

constexpr const char* kAnchorPrefix = "UI Root/Screen_";

// The side terms in units of the half size, shown and hidden.
struct SideTerms {
  // Each pair is a sign per axis. Corner sides differ only in y, so a widget in a corner leaves
  // through the top or bottom, not sideways.
  eng::Vec2 shown;
  eng::Vec2 hidden;
};

bool TermsOf(eng::AnchorSide side, SideTerms& out) {
  using S = eng::AnchorSide;
  switch (side) {
    case S::BottomLeft: out = {{+1, +1}, {+1, -1}}; return true;
    case S::Left: out = {{+1, 0}, {-1, 0}}; return true;
    case S::TopLeft: out = {{+1, -1}, {+1, +1}}; return true;
    case S::Top: out = {{0, -1}, {0, +1}}; return true;
    case S::TopRight: out = {{-1, -1}, {-1, +1}}; return true;
    case S::Right: out = {{-1, 0}, {+1, 0}}; return true;
    case S::BottomRight: out = {{-1, +1}, {-1, -1}}; return true;
    case S::Bottom: out = {{0, +1}, {0, -1}}; return true;
    case S::Center: out = {{0, 0}, {0, 0}}; return true;
  }
  // Reached by a side without a case above; out is then untouched and SidePosition falls back to
  // the offset alone.
  return false;
}

}  // namespace

void KeepSideWidget::Describe(eng::TypeBuilder<KeepSideWidget>& b) {
  b.Field("autoPlaceMove", &KeepSideWidget::autoPlaceMove)
      .Field("side", &KeepSideWidget::side)
      .Field("offset", &KeepSideWidget::offset);
}

void KeepSideWidget::OnStart() {
  if (autoPlaceMove) PlaceToSide(side, false);
}

void KeepSideWidget::PlaceToSide(eng::AnchorSide new_side, bool isShowed) {
  // Stored first, because the position calculation reads side, not the argument.
  side = new_side;
  eng::Object& self = GetObject();
  eng::Object* anchor = GetRuntime().Find(kAnchorPrefix + std::string(eng::AnchorSideName(new_side)));
  YxUtils::AddChild(anchor, &self, true);
  const eng::Vec2 p = isShowed ? CalcShowLocalPosition() : CalcHideLocalPosition();
  // Set after the reparenting, since a local position counts from the new parent.
  GetTransform().SetLocalPosition(eng::Vec3(p, 0.0f));
}

eng::Vec2 KeepSideWidget::SidePosition(bool shown) {
  SideTerms terms;
  if (!TermsOf(side, terms)) return offset;
  const eng::Bounds b = eng::CalculateRelativeWidgetBounds(GetTransform(), GetObject());
  const eng::Vec2 c(b.center);
  const eng::Vec2 e(b.extents);
  // -c brings the centre of the bounds to the anchor, then the side term shifts by half sizes.
  // With centre (10, 0), extents (50, 20), side Top and no offset, shown is (-10, -20) and hidden
  // is (-10, 20), one full height higher.
  return -c + (shown ? terms.shown : terms.hidden) * e + offset;
}

eng::Vec2 KeepSideWidget::CalcShowLocalPosition() { return SidePosition(true); }
eng::Vec2 KeepSideWidget::CalcHideLocalPosition() { return SidePosition(false); }

void KeepSideWidget::MoveIn(float duration, eng::Ease ease, EventKeepSideWidget callback, float delay) {
  // The old slide must go first, or two tweens would write the same local position. The target is
  // measured once, in this call, so a size change during the delay or the slide is not followed.
  eng::TweenManager::Of(GetRuntime()).Kill(&GetObject(), eng::TweenMatch::Target);
  MoveTo(CalcShowLocalPosition(), duration, ease, std::move(callback), delay);
}

void KeepSideWidget::MoveOut(float duration, eng::Ease ease, EventKeepSideWidget callback, float delay) {
  eng::TweenManager::Of(GetRuntime()).Kill(&GetObject(), eng::TweenMatch::Target);
  MoveTo(CalcHideLocalPosition(), duration, ease, std::move(callback), delay);
}

void KeepSideWidget::MoveTo(eng::Vec2 target, float duration, eng::Ease ease, EventKeepSideWidget callback,
                            float delay) {
  eng::Ref<KeepSideWidget> self(this);
  eng::TweenManager::Of(GetRuntime())
      .MoveLocal(&GetObject(), eng::Vec3(target, 0.0f), duration)
      .SetEase(ease)
      .SetDelay(delay)
      .OnComplete([self, callback] {
        if (KeepSideWidget* w = self.Get(); w && callback) callback(w);
      });
}

void KeepSideWidget::FadeIn(float duration, eng::Ease ease, EventKeepSideWidget callback) {
  FadeTo(1.0f, duration, ease, std::move(callback));
}

void KeepSideWidget::FadeOut(float duration, eng::Ease ease, EventKeepSideWidget callback) {
  FadeTo(0.0f, duration, ease, std::move(callback));
}

void KeepSideWidget::FadeTo(float alpha, float duration, eng::Ease ease, EventKeepSideWidget callback) {
  eng::UiWidget* widget = GetObject().GetComponent<eng::UiWidget>();
  // Without a widget the fade ends here and the callback never runs.
  if (!eng::Check(widget != nullptr, "KeepSideWidget: " + GetObject().GetName() + " has no widget to fade")) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  tweens.Kill(widget, eng::TweenMatch::IdOrTarget);
  eng::Ref<KeepSideWidget> self(this);
  // The id lets the Kill above find this fade on the next call.
  eng::AlphaTo(tweens, widget, alpha, duration).SetId(widget).SetEase(ease).OnComplete([self, callback] {
    if (KeepSideWidget* w = self.Get(); w && callback) callback(w);
  });
}
