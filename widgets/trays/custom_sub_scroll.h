#pragma once
// CustomSubScroll: the sub-list of the photo scene's two-level tray. It slides out sideways
// from under the category list (to 300 units left of where it was made) and back, and
// remembers the chosen item of every content (poses, carpets, backdrops, effects).

#include <map>
#include <string>
#include <string_view>

#include "engine/math/types.h"
#include "widgets/trays/custom_scroll.h"

class CustomSubScroll : public CustomScroll {
  ENG_COMPONENT(CustomSubScroll, CustomScroll)
 public:
  static constexpr float kSlideDistance = 300.0f;
  static constexpr const char* kSlideSound = "Common:001";
  static constexpr const char* kClickSound = "Common:006";

  ScrollState scrollState = ScrollState::Default;
  eng::Ref<ScrollBase> baseScroll;
  std::map<int, int> choseContent;  // chosen item index per content key; -1: none
  int lastIndex = -1;
  eng::Vec3 originalPos{0.0f};  // hidden
  eng::Vec3 targetPos{0.0f};    // shown

  bool Show(float duration = 0.5f, bool animation = true, ED_Void call = {}) override;
  bool Hide(float duration = 0.5f, bool autoDestroy = false, ED_Void call = {}) override;
  // Shows a hidden sub-list; otherwise hides it and shows it again, with `call` between.
  bool Switch(float duration = 0.5f, bool animation = true, ED_Void call = {});
  void ChangeState(int num);
  // The content of an item object name: its part before the first "0"; -1 for others.
  static int GainChoseContentKey(std::string_view itemName);
  void ClickScroll(ScrollItemBase* item);

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  void SetStates(ScrollState s);
  void SlideX(float x, float duration, ED_Void done);
};
