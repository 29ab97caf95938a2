/*
 * Passes item events on to the tray's own events, asking alive first so that nothing is relayed
 * once the tray is gone. ApplyStates collects the scene's answers about the worn item and the
 * level and hands them to the shared state pass.
 */
#include "widgets/trays/scroll_item_relays.h"

#include "widgets/trays/scroll_item_states.h"

void ScrollItemRelays::Relay(ScrollItem* item, std::function<bool()> alive, std::function<void()> refresh) {
  item->OnTouchBegin.Add([this, alive](ScrollItem* it) {
    if (alive()) OnItemTouchBegin.Invoke(it);
  });
  item->OnTouchEnd.Add([this, alive](ScrollItem* it) {
    if (alive()) OnItemTouchEnd.Invoke(it);
  });
  item->OnClick.Add([this, alive, refresh](ScrollItem* it) {
    // Without a listener the state pass is skipped as well.
    if (!alive() || OnItemClick.Count() == 0) return;
    OnItemClick.Invoke(it);
    // Asked again because a listener may have destroyed the tray.
    if (alive()) refresh();
  });
  item->OnDragOut.Add([this, alive, refresh](ScrollItem* it) {
    if (!alive() || OnItemDragOut.Count() == 0) return;
    OnItemDragOut.Invoke(it);
    if (alive()) refresh();
  });
  item->OnMoving.Add([this, alive](ScrollItem* it, eng::Vec3 pos) {
    if (alive()) OnItemDraMove.Invoke(it, pos);
  });
  item->OnMoveEnd.Add([this, alive](ScrollItem* it, eng::Vec3 pos) { return alive() && OnItemMoveEnd.Invoke(it, pos); });
  item->OnReturnBack.Add([this, alive](ScrollItem* it) {
    if (alive()) OnItemBack.Invoke(it);
  });
}

void ScrollItemRelays::ApplyStates(const std::vector<ScrollItem*>& items, const std::string& type,
                                   bool stopAtMissingRecord) {
  const std::string worn = OnQueryItem.Count() > 0 ? OnQueryItem.Invoke(type) : std::string();
  const std::function<int()> level = [this] { return OnQueryLevel.Invoke(); };
  // A null query turns the level limit off; otherwise the level is asked for only when a record
  // needs it.
  scroll_item_states::Apply(items, worn, OnQueryLevel.Count() > 0 ? &level : nullptr, stopAtMissingRecord);
}
