/*
 * Runs the category level of a two-level tray and steers the sub-list below it. A touch on a
 * category reaches ClickScroll, which passes it to ChangeState to close, reopen or switch the
 * sub-list, and LoadAtlas rebuilds the sub-items when the category's prefix differs. lastIndex
 * carries the previous category from one click to the next.
 */
#include "widgets/trays/custom_double_scroll.h"

#include "characters/animation/random_idle_controller.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "framework/utils/scene_object_utils.h"

void CustomDoubleScroll::Describe(eng::TypeBuilder<CustomDoubleScroll>& b) {
  b.Field("subNormal", &CustomDoubleScroll::subNormal)
      .Field("subItems", &CustomDoubleScroll::subItems)
      .Field("prefixList", &CustomDoubleScroll::prefixList);
}

void CustomDoubleScroll::OnStart() {
  CustomScroll::OnStart();
  GenerateItems();
  for (CustomSubScroll* sub : GetObject().GetComponentsInChildren<CustomSubScroll>(true))
    if (sub != static_cast<ScrollBase*>(this)) {
      subScroll = eng::Ref<CustomSubScroll>(sub);
      break;
    }
  if (!subScroll) eng::LogError("No SubScroll");
  eng::Object* items = YxUtilsSceneObjects::FindGameObjectByNameInAllChildren(&GetObject(), "DoubleItems");
  if (!items) items = GetRuntime().Find("DoubleItems");
  doubleScrollItems = eng::Ref<eng::Object>(items);
  if (!doubleScrollItems) eng::LogInfo("No doubleScrollItems");
  canMove = false;  // categories are never pulled out
  if (subScroll) {
    // The sub-list stays inactive until a category click shows it.
    subScroll->GetObject().SetActive(false);
    subScroll->dir = dir;
  }
  eng::Ref<CustomDoubleScroll> self(this);
  OnItemTouchEnd = [self](ScrollItemBase* item) {
    if (self) self->ClickScroll(item);
  };
}

void CustomDoubleScroll::ClickScroll(ScrollItemBase* item) {
  auto* normal = dynamic_cast<ScrollItemNormal*>(item);
  if (normal && subScroll && YxUtilsSceneObjects::CanClick(kClickGap)) {
    const ScrollState s = subScroll->scrollState;
    // Clicks during a slide are dropped, because Show and Hide refuse to start from a sliding
    // state.
    if (s == ScrollState::Hided || s == ScrollState::Showed || s == ScrollState::Default) {
      subScroll->GenerateItems();
      ChangeState(normal);
      // Stored after ChangeState, which still needs the previous category to tell a repeated click
      // from a switch.
      lastIndex = normal->index;
    }
  }
  // This runs for ignored clicks too.
  if (eng::Object* base = GetRuntime().Find("PBase"))
    if (auto* idle = base->GetComponent<RandomIdleController>()) idle->setIsEnable(true);
}

bool CustomDoubleScroll::ChangeState(ScrollItemNormal* normalItem) {
  if (!subScroll || !normalItem) return false;
  const int i = normalItem->index;
  // Same category again: a pressed one is released and its sub-list closed, an unpressed one is
  // pressed and its sub-list opened.
  if (lastIndex == i) {
    if (normalItem->pressed) {
      normalItem->Load(prefix, false);
      subScroll->GenerateItems();
      return subScroll->Hide(kSwitchTime);
    }
    subScroll->Switch(kSwitchTime);
    LoadAtlas(i);
    normalItem->Load(normalItem->prefix, true);
    return true;
  }
  // All categories are released first, so the new one ends as the only pressed item.
  Load(prefix, false);
  normalItem->Load(normalItem->prefix, true);
  eng::Ref<CustomDoubleScroll> self(this);
  // The callback runs between sliding out and sliding in, so the items are swapped while the
  // sub-list is hidden. From an open sub-list that is 0.5 s out, the swap, then 0.5 s in.
  subScroll->Switch(kSwitchTime, true, [self, i] {
    if (!self || !self->subScroll) return;
    self->LoadAtlas(i);
    // Releasing everything first leaves the remembered choice as the only pressed sub-item.
    self->subScroll->Load(self->subScroll->prefix, false);
    self->MarkRememberedChoice();
  });
  return true;
}

void CustomDoubleScroll::MarkRememberedChoice() {
  const std::string& sub_prefix = subScroll->prefix;
  // The prefix loses its last character before the lookup: "back_" becomes "back", which is key 5.
  // An empty prefix stays empty.
  const int k = CustomSubScroll::GainChoseContentKey(sub_prefix.substr(0, sub_prefix.empty() ? 0 : sub_prefix.size() - 1));
  auto it = subScroll->choseContent.find(k);
  if (it == subScroll->choseContent.end() || it->second == -1 || !subItems) return;
  // The template takes child 0, so remembered item 2 is child 3.
  if (eng::Object* chosen = subItems->Child(it->second + 1))
    if (auto* normal = chosen->GetComponent<ScrollItemNormal>()) normal->Load(sub_prefix, true);
}

void CustomDoubleScroll::LoadAtlas(int index) {
  if (index < 0 || index >= static_cast<int>(prefixList.size())) {
    eng::LogError("Out Index");
    return;
  }
  const std::string& entry = prefixList[static_cast<std::size_t>(index)];
  // An unchanged prefix keeps the existing items.
  if (!subScroll || subScroll->prefix == entry) return;
  subScroll->prefix = entry;
  // The template gets the new prefix before GenerateItems runs, so that the rebuilt items can take
  // it over.
  if (subNormal)
    if (auto* normal = subNormal->GetComponent<ScrollItemNormal>()) normal->prefix = entry;
  subScroll->ClearItems();
  subScroll->GenerateItems();
}

void CustomDoubleScroll::HideChoicedSubScroll() {
  // The sub-list stays "hiding" until its slide ends, so a category click meanwhile waits
  // for the slide instead of showing it under a pressed category.
  if (subScroll && subScroll->GetObject().ActiveSelf()) subScroll->Hide(kSwitchTime);
  if (!doubleScrollItems) return;
  // Each match overwrites the one before, so the last pressed child is the one released.
  ScrollItemNormal* last_pressed = nullptr;
  for (eng::Object* child : doubleScrollItems->Children())
    if (child->GetName().starts_with("photo"))
      if (auto* normal = child->GetComponent<ScrollItemNormal>(); normal && normal->pressed) last_pressed = normal;
  if (last_pressed) last_pressed->Load(prefix, false);
}
