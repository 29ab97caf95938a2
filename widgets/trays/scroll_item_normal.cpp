/*
 * Builds the sprite name for an item's two forms and flips the form on a tap when the tray's
 * canMove is off. Load sets both flags but SubLoad only pressedSub, so the next toggle, which
 * reads pressed, is unaffected by a SubLoad.
 */
#include "widgets/trays/scroll_item_normal.h"

#include "engine/core/log.h"
#include "engine/ui/ui_sprite.h"
#include "widgets/trays/scroll_base.h"

void ScrollItemNormal::Describe(eng::TypeBuilder<ScrollItemNormal>& b) {
  b.Field("prefix", &ScrollItemNormal::prefix).Field("canChangeIcon", &ScrollItemNormal::canChangeIcon);
}

bool ScrollItemNormal::OnTouchEnd(DragObject* sender) {
  if (!hasMoved) ChangeIcon();
  return ScrollItemBase::OnTouchEnd(sender);
}

void ScrollItemNormal::ChangeIcon() {
  if (!scroll || scroll->canMove || !canChangeIcon) return;
  eng::LogInfo("符合");
  if (prefix.empty()) return;
  eng::LogInfo("you有");
  Load(prefix, !pressed);
}

void ScrollItemNormal::Load(const std::string& fix, bool press) {
  ShowForm(fix, press);
  pressed = press;
  pressedSub = press;
}

void ScrollItemNormal::SubLoad(const std::string& fix, bool press) {
  ShowForm(fix, press);
  pressedSub = press;
}

void ScrollItemNormal::ShowForm(const std::string& fix, bool press) {
  if (!icon) return;
  // Index 2 with the prefix "rdance_0" gives "rdance_03", or "rdance_03_a" when pressed.
  icon->SetSpriteName(fix + std::to_string(index + 1) + (press ? "_a" : ""));
}
