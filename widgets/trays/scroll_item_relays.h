#pragma once
// What the catalogue trays share: the two queries a tray puts to its scene, the seven item
// events it passes on, the binding of an item's events to them, and the state pass over a list.

#include <functional>
#include <string>
#include <vector>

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

  // Binds the item's seven events to the relays; `alive` says whether the tray still exists,
  // `refresh` is its state pass.
  void Relay(ScrollItem* item, std::function<bool()> alive, std::function<void()> refresh);
  // The state pass over `items` of category `type`, with the scene's answers.
  void ApplyStates(const std::vector<ScrollItem*>& items, const std::string& type, bool stopAtMissingRecord);
};
