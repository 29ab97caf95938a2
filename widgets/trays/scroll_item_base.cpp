/*
 * Carries a touch on a tray icon from press to release by handling the DragObject's events and
 * passing them on to the tray's callbacks. The press resets hasMoved and collided, drag steps set
 * them and the release reads them, so the handlers rely on that order. Only the release handler
 * can answer true: it then leaves the icon where it was dropped, and CloneIcon puts a fresh one
 * with its own event bindings into the tray.
 */
#include "widgets/trays/scroll_item_base.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "framework/utils/game_utils_sprites.h"
#include "widgets/drag_object.h"
#include "widgets/trays/scroll_base.h"

namespace {

// The object's own panel comes first, then its widget's; the search above runs only when it has
// neither component.
eng::UiPanel* PanelOf(eng::Object* o) {
  if (!o) return nullptr;
  if (auto* panel = o->GetComponent<eng::UiPanel>()) return panel;
  if (auto* widget = o->GetComponent<eng::UiWidget>()) return widget->Panel();
  return eng::UiPanel::Above(o);
}

}  // namespace

void ScrollItemBase::Describe(eng::TypeBuilder<ScrollItemBase>& b) {
  b.Field("icon", &ScrollItemBase::icon)
      .Field("scroll", &ScrollItemBase::scroll)
      .Field("drag", &ScrollItemBase::drag)
      .Field("rootWidget", &ScrollItemBase::rootWidget);
}

void ScrollItemBase::OnStart() {
  if (!icon) eng::LogError("No Icon");
  if (!drag) eng::LogError("No Drag");
  if (!scroll) eng::LogError("No Scroll");
  if (!rootWidget) eng::LogError("No Widget");
  if (icon) InitEvent(dragObj());
}

DragObject* ScrollItemBase::dragObj() {
  if (!icon) return nullptr;
  eng::Object& go = icon->GetObject();
  DragObject* d = go.GetComponent<DragObject>();
  return d ? d : go.AddComponent<DragObject>();
}

bool ScrollItemBase::Enabled() const { return drag && drag->Enabled(); }

void ScrollItemBase::SetEnabled(bool enable) {
  if (drag) drag->SetEnabled(enable);
}

void ScrollItemBase::InitEvent(DragObject* d) {
  if (!d) return;
  d->OnClick.Add([this](DragObject* s) { return OnClickItem(s); });
  d->OnTouchBegin.Add([this](DragObject* s) { return OnTouchBegin(s); });
  d->OnTouchEnd.Add([this](DragObject* s) { return OnTouchEnd(s); });
  d->OnMoveBegin.Add([this](DragObject* s) { return OnMoveBegin(s); });
  d->OnMoving.Add([this](DragObject* s, eng::Vec2 delta) { return OnMoving(s, delta); });
  d->OnMoveEnd.Add([this](DragObject* s) { return OnMoveEnd(s); });
  d->OnGoBack.Add([this](DragObject* s) { return OnGoBack(s); });
}

bool ScrollItemBase::OnTouchBegin(DragObject*) {
  hasMoved = false;
  collided = false;
  if (scroll && scroll->OnItemTouchBegin) scroll->OnItemTouchBegin(this);
  return false;
}

bool ScrollItemBase::OnMoveBegin(DragObject* sender) {
  // Holds the icon still at the start of a drag, until OpenMove finds a step that passes the pull
  // test.
  sender->CanDragMove = false;
  if (scroll && scroll->OnItemMoveBegin) scroll->OnItemMoveBegin(this);
  return false;
}

bool ScrollItemBase::OnMoving(DragObject* sender, eng::Vec2 delta) {
  hasMoved = true;
  // Watches this item across OpenMove; it is tested before scroll because no member may be read
  // once the item is gone.
  eng::Ref<ScrollItemBase> self(this);
  if (scroll && scroll->canMove && !sender->CanDragMove) OpenMove(sender, delta);
  // Each answer overwrites the last, so only the final step counts: true over a target and then
  // false beside it leaves collided false at release.
  if (self && scroll && scroll->OnItemMoving) collided = scroll->OnItemMoving(this);
  return false;
}

void ScrollItemBase::OpenMove(DragObject* sender, eng::Vec2 delta) {
  // A failed test changes nothing, and the next step is tested afresh.
  if (!scroll || !scroll->PullsOut(delta)) return;
  if (icon) icon->SetPanel(PanelOf(rootWidget.Get()));
  // Stops the tray from scrolling while the icon follows the finger; OnMoveEnd switches it on
  // again.
  scroll->SetEnabled(false);
  sender->CanDragMove = true;
}

bool ScrollItemBase::OnMoveEnd(DragObject*) {
  if (!scroll) return false;
  scroll->SetEnabled(true);
  if (scroll->OnItemMoveEnd) scroll->OnItemMoveEnd(this);
  return false;
}

bool ScrollItemBase::OnClickItem(DragObject*) {
  if (scroll && scroll->OnItemClick) scroll->OnItemClick(this);
  return false;
}

bool ScrollItemBase::OnTouchEnd(DragObject* sender) {
  // The tray's callback may destroy this item, so self is checked before collided is read.
  eng::Ref<ScrollItemBase> self(this);
  if (!hasMoved && scroll && scroll->OnItemTouchEnd) scroll->OnItemTouchEnd(this);
  if (!self || !collided) return false;
  eng::Object& go = sender->GetObject();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Without smooth movement, running tweens jump to their end values before they are removed; with
  // it they stop where they are.
  if (!sender->IsSmoothMove) tweens.Complete(&go, eng::TweenMatch::Target);
  // Has to come before the new tweens below, which have the same target and would be removed too.
  tweens.Kill(&go, eng::TweenMatch::Target);
  if (!sender->NoTouchEffect) {
    tweens.Scale(&go, sender->StartScale(), sender->EffectDuration);
    tweens.RotateLocal(&go, sender->StartRotation(), sender->EffectDuration);
  }
  CloneIcon(true);
  return true;
}

bool ScrollItemBase::OnGoBack(DragObject*) {
  // Undoes the panel change made by OpenMove.
  if (icon) icon->SetPanel(PanelOf(&GetObject()));
  return false;
}

eng::UiSprite* ScrollItemBase::CloneIcon(bool createEvent) {
  if (!icon) return nullptr;
  eng::UiSprite* copy = GameUtilsSprites::CloneSprite(icon.Get(), &GetObject(), true, true);
  if (!createEvent) return copy;
  eng::Object& go = copy->GetObject();
  auto* link = go.AddComponent<eng::UiDragScrollView>();
  if (drag) {
    // Read before the old link is destroyed, so the fresh icon scrolls the same view.
    link->scroll_view = drag->scroll_view;
    GetRuntime().Destroy(drag.Get());
  }
  DragObject* old = icon->GetObject().GetComponent<DragObject>();
  auto* fresh = go.AddComponent<DragObject>();
  if (old) {
    fresh->IsSmoothMove = old->IsSmoothMove;
    // May be copied as true after a pull; OnMoveBegin clears it when the next drag starts.
    fresh->CanDragMove = old->CanDragMove;
    fresh->TouchIncreaseZorder = old->TouchIncreaseZorder;
  }
  InitEvent(fresh);
  // The source icon may still be on rootWidget's panel, while the copy belongs in the tray.
  copy->SetPanel(PanelOf(&GetObject()));
  // Only x and y start at 0 and grow to 1 over kGrowTime; z is 1 throughout.
  go.GetTransform().SetLocalScale(eng::Vec3(0.0f, 0.0f, 1.0f));
  eng::TweenManager::Of(GetRuntime()).Scale(&go, eng::Vec3(1.0f), kGrowTime);
  icon = eng::Ref<eng::UiSprite>(copy);
  drag = eng::Ref<eng::UiDragScrollView>(link);
  return copy;
}
