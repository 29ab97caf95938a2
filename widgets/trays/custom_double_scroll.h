#pragma once
// CustomDoubleScroll: the category list of the photo scene's two-level tray. A category click
// opens its sub-list (CustomSubScroll, a child of the list), switches it to another category
// (rebuilt from that category's prefix, its remembered choice pressed) or closes it.

#include <string>
#include <vector>

#include "widgets/trays/custom_sub_scroll.h"

class CustomDoubleScroll : public CustomScroll {
  ENG_COMPONENT(CustomDoubleScroll, CustomScroll)
 public:
  static constexpr float kSwitchTime = 0.5f;
  static constexpr float kClickGap = 0.5f;

  static void Describe(eng::TypeBuilder<CustomDoubleScroll>& b);

  eng::Ref<eng::Object> subNormal;  // the sub-list's item template
  eng::Ref<eng::Object> subItems;   // the sub-list's items: child 0 the template, k + 1 item k
  std::vector<std::string> prefixList;
  eng::Ref<CustomSubScroll> subScroll;
  int lastIndex = -1;
  eng::Ref<eng::Object> doubleScrollItems;

  void ClickScroll(ScrollItemBase* item);
  bool ChangeState(ScrollItemNormal* normalItem);
  void LoadAtlas(int index);
  // Closes the sub-list and releases the pressed category.
  void HideChoicedSubScroll();

 protected:
  void OnStart() override;

 private:
  void MarkRememberedChoice();
};
