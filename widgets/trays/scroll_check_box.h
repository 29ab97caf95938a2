#pragma once
// ScrollCheckBox: one category tab of a catalogue tray. Two buttons show it selected or not;
// its page (an object with a panel and a scroll view) holds the category's items. Selecting a
// tab unselects every other active tab under the same parent; the page fades in (0.3 s) when
// its tab is selected and is hidden at once when it is not.

#include <string>

#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "framework/behaviours/dirty_object.h"

namespace eng {
class UiButton;
}

class ScrollCheckBox : public DirtyObject {
  ENG_COMPONENT(ScrollCheckBox, DirtyObject)
 public:
  using EventScrollCheckBox = eng::Multicast<ScrollCheckBox*>;
  static constexpr float kFadeTime = 0.3f;

  static void Describe(eng::TypeBuilder<ScrollCheckBox>& b);

  eng::Ref<eng::UiButton> SelectedButton;
  eng::Ref<eng::UiButton> UnSelectedButton;
  eng::Ref<eng::Object> TargetPage;
  std::string ScrollItemKey;  // the category: the Type of the records the page lists
  bool IsChoosed = false;     // the page's scroll hint has been played
  EventScrollCheckBox OnClick;

  bool IsSelected() const { return mIsSelected; }
  void SetIsSelected(bool value);

 protected:
  void OnStart() override;
  void OnDoRefresh() override;

  std::vector<ScrollCheckBox*> QueryCheckBoxsInParent();
  void OnClickSelecteBtn();
  void OnClickUnSelecteBtn();

 private:
  bool mIsSelected = false;
};
