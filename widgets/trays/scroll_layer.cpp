/*
 * Fills the "ItemsList" object with one item for each record of the layer's category and keeps
 * their marks up to date. OnCreate builds the list once and then starts a repeating refresh;
 * handled clicks and drag-outs lead to ResetItemState through Relay. SetEnabled and MoveComplete
 * look up the list's scroll view anew at each call.
 */
#include "widgets/trays/scroll_layer.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui_collider.h"
#include "engine/ui/ui_scroll_view.h"
#include "engine/ui/ui_sprite.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/trays/scroll_item_states.h"
#include "widgets/trays/tray_records.h"
#include "widgets/yx_gui_tools.h"

void ScrollLayer::Describe(eng::TypeBuilder<ScrollLayer>& b) {
  b.Field("ScrollItemPrefabPath", &ScrollLayer::ScrollItemPrefabPath)
      .Field("ScrollItemType", &ScrollLayer::ScrollItemType)
      .Field("ItemOffset", &ScrollLayer::ItemOffset)
      .Field("ItemSpace", &ScrollLayer::ItemSpace)
      .Field("ItemDragValue", &ScrollLayer::ItemDragValue)
      .Field("moveMinDistance", &ScrollLayer::moveMinDistance)
      .Method("RefreshCurScrollList", &ScrollLayer::RefreshCurScrollList)
      .Method("MoveComplete", &ScrollLayer::MoveComplete);
}

bool ScrollLayer::IsNewSign(const std::string& key) { return scroll_item_states::IsNewSign(key); }
void ScrollLayer::SetIsNewSign(const std::string& key, bool isNew) { scroll_item_states::SetIsNewSign(key, isNew); }

void ScrollLayer::OnCreate() {
  InitItems();
  // The first repeat comes one full period later, as InitItems has already run a state pass. The
  // name must match the one registered in Describe.
  InvokeRepeating("RefreshCurScrollList", kRefreshPeriod, kRefreshPeriod);
}

void ScrollLayer::InitItems() {
  mItemsList = eng::Ref<eng::Object>(YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&GetObject(), "ItemsList"));
  if (!mItemsList) {
    eng::LogError("ScrollLayer " + GetObject().GetName() + ": no \"ItemsList\"");
    return;
  }
  const auto* view = mItemsList->GetComponent<eng::UiScrollView>();
  const bool horizontal = view && view->movement == eng::ScrollMovement::Horizontal;
  // A list without a scroll view is laid out downwards like a vertical one. With an ItemSpace of
  // 120, the item at index 2 lies 240 below ItemOffset.
  const eng::Vec3 direction = horizontal ? eng::Vec3(1, 0, 0) : eng::Vec3(0, -1, 0);
  const auto records = tray_records::OfType(Records, ScrollItemType);
  if (records.empty())
    eng::LogWarning("ScrollLayer " + GetObject().GetName() + ": the category \"" + ScrollItemType + "\" has no items");
  ScrollItemPrefab prefab(ScrollItemPrefabPath);
  for (const ScrollItemTemplate* record : records) {
    // The loop stops at the first failure, so an item's index equals its place in mScrollItems.
    const int i = static_cast<int>(mScrollItems.size());
    ScrollItem* item = ScrollItem::Generate(prefab, record, mItemsList.Get(),
                                            ItemOffset + direction * static_cast<float>(i) * ItemSpace, ItemDragValue);
    if (!item) break;  // no template: logged once, the list stays empty
    Relay<ScrollLayer, &ScrollLayer::ResetItemState>(item, this);
    item->index = i;
    item->moveMinDistance = moveMinDistance;
    mScrollItems.push_back(item);
  }
  ResetItemState();
}

void ScrollLayer::ResetItemState() {
  ApplyStates(mScrollItems, ScrollItemType, true);
}

void ScrollLayer::SetEnabled(bool value) {
  enable = value;
  auto* view = mItemsList ? mItemsList->GetComponent<eng::UiScrollView>() : nullptr;
  for (ScrollItem* item : mScrollItems) {
    // The icon is read at each call, so after a CloneIcon(true) the switch acts on the new icon
    // and not on the one left in the scene.
    if (eng::UiSprite* icon = item->Icon())
      if (auto* box = icon->GetObject().GetComponent<eng::UiCollider>()) box->SetEnabled(value);
    if (view)
      view->SetEnabled(value);
    else
      eng::LogError("No Drag Component");
  }
}

void ScrollLayer::MoveComplete() {
  // The view is null when the list object or its scroll view is missing, and is passed on as such.
  auto* view = mItemsList ? mItemsList->GetComponent<eng::UiScrollView>() : nullptr;
  YxGuiTools::ScrollViewAutoScroll(view, 3.0f, 0.0f);
}
