#pragma once
// CustomScroll: an atlas tray that slides in and out on a side-docking widget and passes icon
// changes (normal or pressed form) to all its items. CustomSubScroll and CustomDoubleScroll
// make the photo scene's two-level tray from it.

#include "engine/core/ref.h"
#include "framework/timers/ed_callbacks.h"
#include "widgets/trays/scroll_base.h"
#include "widgets/trays/scroll_item_normal.h"

class KeepSideWidget;

class IMove {
 public:
  virtual ~IMove() = default;
  virtual bool Show(float duration = 0.5f, bool animation = true, ED_Void call = {}) = 0;
  virtual bool Hide(float duration = 0.5f, bool destroy = false, ED_Void call = {}) = 0;
};

class CustomScroll : public ScrollBase, public ILoadIcon, public IMove {
  ENG_COMPONENT(CustomScroll, ScrollBase)
 public:
  static constexpr float kHintStrength = 3.0f;

  static void Describe(eng::TypeBuilder<CustomScroll>& b);

  eng::Ref<KeepSideWidget> keep;

  // Slides in on the side widget (from Default, or from Hided); `animation` is not used.
  bool Show(float duration = 0.5f, bool animation = true, ED_Void call = {}) override;
  // Slides out (from Showed), then hides or destroys the tray.
  bool Hide(float duration = 0.5f, bool destroy = false, ED_Void call = {}) override;
  // Passed to every item that loads icons.
  void Load(const std::string& fix, bool press) override;
  void EnableReplace(bool enable) override;

 protected:
  void OnStart() override;
};
