#pragma once
// ScrollItemNormal: an atlas-tray item whose icon has a normal and a pressed form (the same
// name with "_a"). On a tray whose items cannot be pulled out, a tap toggles the form.

#include <string>

#include "widgets/trays/scroll_item_base.h"

class ILoadIcon {
 public:
  virtual ~ILoadIcon() = default;
  virtual void Load(const std::string& fix, bool press) = 0;
  virtual void EnableReplace(bool enable) = 0;
};

class ScrollItemNormal : public ScrollItemBase, public ILoadIcon {
  ENG_COMPONENT(ScrollItemNormal, ScrollItemBase)
 public:
  static void Describe(eng::TypeBuilder<ScrollItemNormal>& b);

  std::string prefix = "rdance_0";
  bool canChangeIcon = true;
  bool pressed = false;
  bool pressedSub = false;

  bool OnTouchEnd(DragObject* sender) override;
  // The icon shows fix + (index + 1), with "_a" when pressed.
  void Load(const std::string& fix, bool press) override;
  void EnableReplace(bool enable) override { canChangeIcon = enable; }
  void SubLoad(const std::string& fix, bool press);
  void ChangeIcon();

 private:
  void ShowForm(const std::string& fix, bool press);
};
