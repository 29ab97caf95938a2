/*
 * Builds a page of items for every tab, tracks which category is open and chooses what to show
 * first. Creation runs in a fixed order: the tab list's scroll view, the tabs, then the items,
 * which also records the first new item found. Key order lives in one vector and the tabs and item
 * lists in two maps under the same keys, so a key enters the vector only together with its tab.
 * Later control comes from tab clicks, from MoveComplete and from a repeating refresh, all of
 * which work on the current category key.
 */
#include "widgets/trays/scroll_container.h"

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_scroll_view.h"
#include "framework/utils/common.h"
#include "framework/utils/scene_object_utils.h"
#include "widgets/trays/scroll_check_box.h"
#include "widgets/trays/scroll_item_states.h"
#include "widgets/trays/tray_records.h"
#include "widgets/yx_gui_tools.h"

namespace {

constexpr float kHintStrength = 3.0f;
constexpr float kMoveStrength = 2.0f;

}  // namespace

void ScrollContainer::Describe(eng::TypeBuilder<ScrollContainer>& b) {
  b.Field("ScrollItemPrefabPath", &ScrollContainer::ScrollItemPrefabPath)
      .Field("ItemOffset", &ScrollContainer::ItemOffset)
      .Field("ItemSpace", &ScrollContainer::ItemSpace)
      .Field("ItemDragValue", &ScrollContainer::ItemDragValue)
      .Method("RefreshCurScrollList", &ScrollContainer::RefreshCurScrollList)
      .Method("MoveComplete", &ScrollContainer::MoveComplete);
}

bool ScrollContainer::IsNewSign(const std::string& key) { return scroll_item_states::IsNewSign(key); }
void ScrollContainer::SetIsNewSign(const std::string& key, bool isNew) { scroll_item_states::SetIsNewSign(key, isNew); }

void ScrollContainer::OnCreate() {
  InitTypesScrollView();
  InitCheckBoxes();
  InitItems();
  // The string is the name Describe registers for the method, so the two must change together.
  InvokeRepeating("RefreshCurScrollList", kRefreshPeriod, kRefreshPeriod);
}

void ScrollContainer::InitTypesScrollView() {
  mTypesScrollView = eng::Ref<eng::UiScrollView>(YxUtilsSceneObjects::FindComponent<eng::UiScrollView>(&GetObject(), "Types"));
}

void ScrollContainer::InitCheckBoxes() {
  mLocationCheckBoxes.clear();
  mTypeKeys.clear();
  eng::Object* types = YxUtilsSceneObjects::FindGameObjectByName(&GetObject(), "Types");
  if (!types) {
    eng::LogError("ScrollContainer " + GetObject().GetName() + ": no child \"Types\"");
    return;
  }
  eng::Ref<ScrollContainer> self(this);
  for (eng::Object* child : types->Children()) {
    auto* tab = child->GetComponent<ScrollCheckBox>();
    if (!tab) continue;
    // The first tab with a key wins. A repeated key in mTypeKeys would make InitItems fill the
    // same page twice.
    if (mLocationCheckBoxes.count(tab->ScrollItemKey)) {
      eng::LogError("ScrollContainer " + GetObject().GetName() + ": a second tab of \"" + tab->ScrollItemKey +
                    "\" is left out");
      continue;
    }
    if (!tab->TargetPage) {
      eng::LogError("ScrollContainer " + GetObject().GetName() + ": the tab \"" + tab->ScrollItemKey +
                    "\" has no page and is left out");
      continue;
    }
    mTypeKeys.push_back(tab->ScrollItemKey);
    mLocationCheckBoxes[tab->ScrollItemKey] = eng::Ref<ScrollCheckBox>(tab);
    eng::Object* page = tab->TargetPage.Get();
    // Pages start transparent and inactive, ready for the fade-in that selecting their tab brings.
    if (auto* panel = page->GetComponent<eng::UiPanel>()) panel->SetAlpha(0.0f);
    page->SetActive(false);
    if (eng::UiScrollView* view = PageScroll(tab)) view->Press(false);
    tab->OnClick.Add([self](ScrollCheckBox* sender) {
      if (self) self->OnClickTypeBtn(sender);
    });
  }
}

eng::UiScrollView* ScrollContainer::PageScroll(const ScrollCheckBox* tab) {
  return tab && tab->TargetPage ? tab->TargetPage->GetComponent<eng::UiScrollView>() : nullptr;
}

void ScrollContainer::InitItems() {
  // The items run along the same axis as the tab list; without a scroll view on "Types" they run
  // downwards.
  const bool horizontal = mTypesScrollView && mTypesScrollView->movement == eng::ScrollMovement::Horizontal;
  const eng::Vec3 direction = horizontal ? eng::Vec3(1, 0, 0) : eng::Vec3(0, -1, 0);
  for (const std::string& typeKey : mTypeKeys) {
    ScrollCheckBox* tab = mLocationCheckBoxes[typeKey].Get();
    std::vector<ScrollItem*> items;
    const auto records = tray_records::OfType(Records, typeKey);
    if (records.empty()) eng::LogWarning("ScrollContainer " + GetObject().GetName() + ": the category \"" + typeKey + "\" has no items");
    ScrollItemPrefab prefab(ScrollItemPrefabPath);
    for (const ScrollItemTemplate* record : records) {
      // The index counts the items already made. With ItemOffset (0, 0, 0) and ItemSpace 100, the
      // third item has i = 2 and sits at (0, -200, 0) in a vertical list.
      const float i = static_cast<float>(items.size());
      ScrollItem* item = ScrollItem::Generate(prefab, record, tab->TargetPage.Get(),
                                              ItemOffset + direction * i * ItemSpace, ItemDragValue);
      if (!item) break;  // no template: logged once, the page stays empty
      Relay<ScrollContainer, &ScrollContainer::RefreshCurScrollList>(item, this);
      items.push_back(item);
    }
    // The list must be in the map before ResetItemState, which looks it up there by key.
    mLocationScrollItems[typeKey] = std::move(items);
    ResetItemState(typeKey);
  }
  // Finds the first new item in tab order, once every list has had its states applied. If the
  // second tab's third item is the first new one, the tab index is 1 and the item index 2. With no
  // new item the key stays empty, and MoveComplete then ignores both indices.
  mNewCheckBoxIndex = 0;
  mCurItemType.clear();
  mNewCheckBoxKey.clear();
  for (const std::string& typeKey : mTypeKeys) {
    mNewItemIndex = 0;
    for (ScrollItem* item : mLocationScrollItems[typeKey]) {
      if (item->CurState() == ScrollItem::State::New) {
        mNewCheckBoxKey = typeKey;
        break;
      }
      ++mNewItemIndex;
    }
    if (!mNewCheckBoxKey.empty()) break;
    ++mNewCheckBoxIndex;
  }
  if (mNewCheckBoxKey.empty()) mNewItemIndex = 0;
}

void ScrollContainer::ResetItemState(const std::string& itemTypeStr) {
  ApplyStates(mLocationScrollItems[itemTypeStr], itemTypeStr, false);
}

void ScrollContainer::RefreshCurScrollList() {
  // The key is empty until a first category opens, so earlier timer ticks do nothing.
  if (!mCurItemType.empty()) ResetItemState(mCurItemType);
}

void ScrollContainer::OnClickTypeBtn(ScrollCheckBox* sender) {
  // Clicking the open category again raises no event and plays no sound.
  if (!sender || mCurItemType == sender->ScrollItemKey) return;
  if (!sender->IsSelected()) {
    Common::PlaySoundEffect(kTabSound);
    if (!sender->IsChoosed) {
      // The page may still be inactive here, so it is switched on before its scroll hint.
      // IsChoosed limits the hint to the first opening.
      sender->TargetPage->SetActive(true);
      YxGuiTools::ScrollViewAutoScroll(PageScroll(sender), kHintStrength, 0.0f);
      sender->IsChoosed = true;
    }
  }
  mCurItemType = sender->ScrollItemKey;
  // A handler of OnTypeChange may destroy this tray, so the reference is checked before any member
  // is used again.
  eng::Ref<ScrollContainer> self(this);
  OnTypeChange.Invoke(mCurItemType);
  if (self) RefreshCurScrollList();
}

void ScrollContainer::SetItemType(const std::string& itemTypeStr) {
  ScrollCheckBox* tab = CheckBox(itemTypeStr);
  if (!tab) return;
  // The click handler runs before the tab is selected: it plays the sound and hint only while
  // IsSelected is still false.
  OnClickTypeBtn(tab);
  tab->SetIsSelected(true);
}

void ScrollContainer::InitDressType() {
  if (!mTypeKeys.empty()) SetItemType(mTypeKeys.front());
}

void ScrollContainer::MoveComplete() {
  if (mTypeKeys.empty()) {
    eng::LogError("ScrollContainer " + GetObject().GetName() + ": no tab to open");
    return;
  }
  if (mNewCheckBoxKey.empty()) {
    InitDressType();
    YxGuiTools::ScrollViewAutoScroll(mTypesScrollView.Get(), kHintStrength, 0.0f);
    return;
  }
  // Setting the key directly opens the category without the tab sound or OnTypeChange.
  mCurItemType = mNewCheckBoxKey;
  ScrollCheckBox* tab = CheckBox(mNewCheckBoxKey);
  tab->SetIsSelected(true);
  // Leaves the hint unplayed, so a later click that returns to this tab can still show it.
  tab->IsChoosed = false;
  tab->TargetPage->SetActive(true);
  const auto& items = mLocationScrollItems[mNewCheckBoxKey];
  // The position is a fraction of the list: item index 2 of 8 gives 0.25. Neither divisor can be
  // zero, as the key is set only when a tab holds a new item.
  YxGuiTools::MoveScrollView(PageScroll(tab), static_cast<float>(mNewItemIndex) / static_cast<float>(items.size()),
                             kMoveStrength);
  YxGuiTools::MoveScrollView(mTypesScrollView.Get(),
                             static_cast<float>(mNewCheckBoxIndex) / static_cast<float>(mTypeKeys.size()),
                             kMoveStrength);
}

ScrollCheckBox* ScrollContainer::CheckBox(const std::string& typeKey) const {
  auto it = mLocationCheckBoxes.find(typeKey);
  return it == mLocationCheckBoxes.end() ? nullptr : it->second.Get();
}

const std::vector<ScrollItem*>& ScrollContainer::Items(const std::string& typeKey) const {
  // Gives unknown keys a lasting empty list to refer to, without adding an entry to the map.
  static const std::vector<ScrollItem*> kNone;
  auto it = mLocationScrollItems.find(typeKey);
  return it == mLocationScrollItems.end() ? kNone : it->second;
}
