#pragma once
// What the catalogue trays share: the two queries a tray puts to its scene, the seven item
// events it passes on, the binding of an item's events to them, and the state pass over a list.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "widgets/trays/answer_multicast.h"
#include "widgets/trays/scroll_item.h"

class ScrollItemRelays {
 public:
  using QueryScrollItemKeyByType = AnswerMulticast<std::string, const std::string&>;
  using QueryCurLevel = AnswerMulticast<int>;

  QueryScrollItemKeyByType OnQueryItem;  // the worn item of a category; empty for none
  QueryCurLevel OnQueryLevel;            // the player's level
  ScrollItem::EventNormal OnItemTouchBegin;
  ScrollItem::EventNormal OnItemTouchEnd;
  ScrollItem::EventNormal OnItemClick;     // the tray's state pass follows a handled click
  ScrollItem::EventNormal OnItemDragOut;   // and a handled drag-out
  ScrollItem::EventMoving OnItemDraMove;
  ScrollItem::EventCollision OnItemMoveEnd;  // true keeps the dropped icon; none: false
  ScrollItem::EventNormal OnItemBack;

 protected:
  ScrollItemRelays() = default;
  ~ScrollItemRelays() = default;

  // Binds the item's seven events to the relays of `tray` (a component deriving from these
  // relays) while it exists; `Refresh` is its state pass. Each handler holds only the tray's
  // handle, small enough to live inside the handler itself: a tray binds every one of its
  // items as its scene loads.
  template <class Tray, void (Tray::*Refresh)()>
  static void Relay(ScrollItem* item, Tray* tray);
  // The state pass over `items` of category `type`, with the scene's answers.
  void ApplyStates(const std::vector<ScrollItem*>& items, const std::string& type, bool stopAtMissingRecord);
};

template <class Tray, void (Tray::*Refresh)()>
void ScrollItemRelays::Relay(ScrollItem* item, Tray* tray) {
  const eng::Ref<Tray> self(tray);
  item->OnTouchBegin.Add([self](ScrollItem* it) {
    if (Tray* t = self.Get()) t->OnItemTouchBegin.Invoke(it);
  });
  item->OnTouchEnd.Add([self](ScrollItem* it) {
    if (Tray* t = self.Get()) t->OnItemTouchEnd.Invoke(it);
  });
  item->OnClick.Add([self](ScrollItem* it) {
    Tray* t = self.Get();
    if (!t || t->OnItemClick.Count() == 0) return;
    t->OnItemClick.Invoke(it);
    if (Tray* still = self.Get()) (still->*Refresh)();
  });
  item->OnDragOut.Add([self](ScrollItem* it) {
    Tray* t = self.Get();
    if (!t || t->OnItemDragOut.Count() == 0) return;
    t->OnItemDragOut.Invoke(it);
    if (Tray* still = self.Get()) (still->*Refresh)();
  });
  item->OnMoving.Add([self](ScrollItem* it, eng::Vec3 pos) {
    if (Tray* t = self.Get()) t->OnItemDraMove.Invoke(it, pos);
  });
  item->OnMoveEnd.Add([self](ScrollItem* it, eng::Vec3 pos) {
    Tray* t = self.Get();
    return t && t->OnItemMoveEnd.Invoke(it, pos);
  });
  item->OnReturnBack.Add([self](ScrollItem* it) {
    if (Tray* t = self.Get()) t->OnItemBack.Invoke(it);
  });
}
