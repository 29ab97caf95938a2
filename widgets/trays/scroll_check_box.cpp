/*
 * Turns a click on a tab into a selected flag, and the flag into visible buttons and a visible
 * page. The click handlers invoke OnClick first; the unselected button then calls SetIsSelected,
 * which clears the sibling tabs and marks this one dirty. Nothing on screen changes until
 * OnDoRefresh reads the flag.
 */
#include "widgets/trays/scroll_check_box.h"

#include "engine/core/object.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_panel.h"
#include "engine/ui/ui_tweens.h"

void ScrollCheckBox::Describe(eng::TypeBuilder<ScrollCheckBox>& b) {
  b.Field("SelectedButton", &ScrollCheckBox::SelectedButton)
      .Field("UnSelectedButton", &ScrollCheckBox::UnSelectedButton)
      .Field("TargetPage", &ScrollCheckBox::TargetPage)
      .Field("ScrollItemKey", &ScrollCheckBox::ScrollItemKey)
      .Field("IsChoosed", &ScrollCheckBox::IsChoosed);
}

void ScrollCheckBox::OnStart() {
  eng::Ref<ScrollCheckBox> self(this);
  if (SelectedButton) SelectedButton->on_click.Add([self] {
      if (self) self->OnClickSelecteBtn();
    });
  if (UnSelectedButton) UnSelectedButton->on_click.Add([self] {
      if (self) self->OnClickUnSelecteBtn();
    });
}

void ScrollCheckBox::OnClickSelecteBtn() { OnClick.Invoke(this); }

// Listeners run while IsSelected() is still false, which is how ScrollContainer tells a newly
// chosen tab from the open one. A listener may destroy the tab, so it is checked before the flag
// is set.
void ScrollCheckBox::OnClickUnSelecteBtn() {
  eng::Ref<ScrollCheckBox> self(this);
  OnClick.Invoke(this);
  if (self) SetIsSelected(true);
}

void ScrollCheckBox::SetIsSelected(bool value) {
  if (value == mIsSelected) return;
  mIsSelected = value;
  // Only selecting visits the siblings. Their SetIsSelected(false) calls stop at their own flag,
  // so the recursion is one level deep.
  if (value)
    for (ScrollCheckBox* other : QueryCheckBoxsInParent())
      if (other != this) other->SetIsSelected(false);
  Dirty();
}

std::vector<ScrollCheckBox*> ScrollCheckBox::QueryCheckBoxsInParent() {
  eng::Object* parent = GetObject().Parent();
  if (!parent) return {this};
  std::vector<ScrollCheckBox*> tabs;
  for (ScrollCheckBox* tab : parent->GetComponentsInChildren<ScrollCheckBox>(false))
    if (tab->Enabled()) tabs.push_back(tab);
  return tabs;
}

void ScrollCheckBox::OnDoRefresh() {
  DirtyObject::OnDoRefresh();
  if (SelectedButton) SelectedButton->GetObject().SetActive(mIsSelected);
  if (UnSelectedButton) UnSelectedButton->GetObject().SetActive(!mIsSelected);
  if (!TargetPage) return;
  eng::UiPanel* panel = TargetPage->GetComponent<eng::UiPanel>();
  // A page without a panel has no alpha to fade, so it is simply switched on or off.
  if (!panel) {
    TargetPage->SetActive(mIsSelected);
    return;
  }
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // A fade from an earlier selection is stopped first, so it cannot run on under a hidden page or
  // beside a new fade.
  tweens.Kill(panel, eng::TweenMatch::IdOrTarget);
  if (!mIsSelected) {
    TargetPage->SetActive(false);
    return;
  }
  TargetPage->SetActive(true);
  // The fade starts from whatever alpha the panel has now; at full alpha no tween is made.
  if (panel->Alpha() != 1.0f) eng::AlphaTo(tweens, panel, 1.0f, kFadeTime).SetId(panel);
}
