#pragma once
// ScrollContainer: the tabbed item tray of the makeover scenes. Every tab (ScrollCheckBox)
// under the direct child "Types" owns a page listing one ScrollItem per tray-item record of its
// category, in catalogue order. The tray shows one page at a time, relays every item event to
// its scene, asks the scene which item of a category is worn, keeps the open page's item states
// current (once a second and after every choice) and, once the scene reports that the tray has
// slid in (MoveComplete), opens the first category holding a new item, scrolled to it, or else
// the first category with the scroll hint on the tab list.

#include <map>
#include <string>
#include <vector>

#include "catalogue/scroll_item_template.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "widgets/trays/scroll_item_relays.h"

class ScrollCheckBox;
namespace eng {
class UiScrollView;
}

class ScrollContainer : public eng::Component, public ScrollItemRelays {
  ENG_COMPONENT(ScrollContainer, eng::Component)
 public:
  using BtnTypeEvent = eng::Multicast<const std::string&>;

  static constexpr const char* kTabSound = "Common:006";
  static constexpr float kRefreshPeriod = 1.0f;

  static void Describe(eng::TypeBuilder<ScrollContainer>& b);

  std::string ScrollItemPrefabPath;
  eng::Vec3 ItemOffset{0.0f};
  float ItemSpace = 0.0f;
  eng::Vec2 ItemDragValue{0.0f};
  // The records to list; none: the catalogue's table.
  const CatalogueTable<ScrollItemTemplate>* Records = nullptr;

  BtnTypeEvent OnTypeChange;

  const std::string& CurItemType() const { return mCurItemType; }
  void MoveComplete();
  void RefreshCurScrollList();
  static bool IsNewSign(const std::string& key);
  static void SetIsNewSign(const std::string& key, bool isNew);

  // The tabs and pages, by category key in the child order of "Types".
  const std::vector<std::string>& TypeKeys() const { return mTypeKeys; }
  ScrollCheckBox* CheckBox(const std::string& typeKey) const;
  const std::vector<ScrollItem*>& Items(const std::string& typeKey) const;

 protected:
  void OnCreate() override;

  void InitTypesScrollView();
  void InitCheckBoxes();
  void InitItems();
  void InitDressType();
  void SetItemType(const std::string& itemTypeStr);
  void OnClickTypeBtn(ScrollCheckBox* sender);
  void ResetItemState(const std::string& itemTypeStr);

 private:
  static eng::UiScrollView* PageScroll(const ScrollCheckBox* tab);

  std::vector<std::string> mTypeKeys;
  std::map<std::string, eng::Ref<ScrollCheckBox>> mLocationCheckBoxes;
  std::map<std::string, std::vector<ScrollItem*>> mLocationScrollItems;
  std::string mCurItemType;
  eng::Ref<eng::UiScrollView> mTypesScrollView;
  std::string mNewCheckBoxKey;
  int mNewCheckBoxIndex = 0;
  int mNewItemIndex = 0;
};
