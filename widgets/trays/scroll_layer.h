#pragma once
// ScrollLayer: a catalogue tray without tabs, one scrolling list ("ItemsList", anywhere below
// the layer) of the items of one category. It numbers its items, hands them its own tolerance
// across the drag direction, recomputes every item's state once a second and after each
// choice, and can be switched off as a whole (no icon touchable, no scrolling).

#include <string>
#include <vector>

#include "catalogue/scroll_item_template.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "widgets/trays/scroll_item_relays.h"

namespace eng {
class UiScrollView;
}

class ScrollLayer : public eng::Component, public ScrollItemRelays {
  ENG_COMPONENT(ScrollLayer, eng::Component)
 public:
  static constexpr float kRefreshPeriod = 1.0f;

  static void Describe(eng::TypeBuilder<ScrollLayer>& b);

  std::string ScrollItemPrefabPath;
  std::string ScrollItemType;
  eng::Vec3 ItemOffset{0.0f};
  float ItemSpace = 0.0f;
  eng::Vec2 ItemDragValue{0.0f};
  float moveMinDistance = 10.0f;
  // The records to list; none: the catalogue's table.
  const CatalogueTable<ScrollItemTemplate>* Records = nullptr;

  // The tray's switch (not the component's): icons touchable and the list scrollable.
  bool Enabled() const { return enable; }
  void SetEnabled(bool value);
  const std::vector<ScrollItem*>& GetScrollItems() const { return mScrollItems; }
  void RefreshCurScrollList() { ResetItemState(); }
  void MoveComplete();
  static bool IsNewSign(const std::string& key);
  static void SetIsNewSign(const std::string& key, bool isNew);

 protected:
  void OnCreate() override;
  void InitItems();
  void ResetItemState();

 private:

  bool enable = true;
  eng::Ref<eng::Object> mItemsList;
  std::vector<ScrollItem*> mScrollItems;
};
