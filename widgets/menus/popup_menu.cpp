/*
 * Connects the corner menu to the game. OnStart subscribes to the menu's open and close events,
 * builds the dimming mask and removes unwanted buttons, so the menu must already be registered as
 * VnPopupMenu::Current. Opening and closing arrive through those events and drive DimTo; a touch
 * on the mask asks the menu to close, which comes back as the close event. Button clicks take a
 * separate path, by message, into OnPopupMenuClick.
 */
#include "widgets/menus/popup_menu.h"

#include <string>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_tweens.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "services/parent_control/parent_control_manager.h"
#include "widgets/drag_object.h"
#include "widgets/info_dialog.h"
#include "widgets/menus/vn_popup_menu.h"
#include "widgets/yx_gui_tools.h"

void PopupMenu::Describe(eng::TypeBuilder<PopupMenu>& b) {
  b.Method("OnPopupMenuClick", &PopupMenu::OnPopupMenuClick)
      .Method("OnOpenPopupMenu", &PopupMenu::OnOpenPopupMenu)
      .Method("OnClosePopupMenu", &PopupMenu::OnClosePopupMenu);
}

void PopupMenu::OnStart() {
  VnPopupMenu* menu = VnPopupMenu::Current();
  if (!menu) {
    eng::LogError("PopupMenu: no corner menu (VnPopupMenu.Current) on \"" + GetObject().GetName() + "\"");
    return;
  }
  // Kept so that OnDestroy unsubscribes from this same menu, even if Current has changed by then.
  menu_ = menu;
  const eng::Ref<PopupMenu> self(this);
  close_id_ = menu->OnCloseMenu.Add([self] {
    if (self) self->OnClosePopupMenu();
  });
  open_id_ = menu->OnOpenMenu.Add([self] {
    if (self) self->OnOpenPopupMenu();
  });
  MakeMask(*menu);
  RemoveButtons(*menu);
}

void PopupMenu::OnDestroy() {
  if (VnPopupMenu* menu = menu_.Get()) {
    menu->OnCloseMenu.Remove(close_id_);
    menu->OnOpenMenu.Remove(open_id_);
  }
}

void PopupMenu::MakeMask(VnPopupMenu& menu) {
  // Row buttons take ButtonDepth - 1 and downward, so they stay above the mask: with ButtonDepth
  // 100 the mask is at 50 and the first two buttons at 99 and 98.
  eng::UiSprite* sprite =
      YxGuiTools::AddSprite(&GetObject(), menu.ButtonAtlas.Get(), kMaskSprite, menu.ButtonDepth - kMaskDepthBelowButtons);
  if (!menu.ButtonAtlas || !menu.ButtonAtlas->GetSprite(kMaskSprite))
    eng::LogWarning("PopupMenu: the menu's atlas has no sprite \"" + std::string(kMaskSprite) + "\"");
  sprite->SetColor(eng::Color(0, 0, 0, 0));
  eng::Object& mask = sprite->GetObject();
  auto* drag = mask.AddComponent<DragObject>();
  drag->NoTouchEffect = true;
  drag->CanDragMove = false;
  drag->TouchIncreaseZorder = 0;
  mask.GetTransform().SetLocalScale(eng::Vec3(kMaskScale, kMaskScale, 1));
  // Inactive and disabled until the first opening, so a closed menu blocks no touches.
  mask.SetActive(false);
  drag->SetEnabled(false);
  const eng::Ref<PopupMenu> self(this);
  drag->OnTouchBegin.Add([self](DragObject* sender) { return self ? self->OnTouchMaskSprite(sender) : false; });
  mask.SetName(kMaskName);
  mMask = drag;
}

void PopupMenu::RemoveButtons(VnPopupMenu& menu) {
  if (!YxUtils::IsMoreGameEnabled()) menu.RemoveButton("but_mgame");
  const std::string channel = YxUtils::GetChannelName().value_or("");
  if (channel != "DUNO") {
    menu.RemoveButton("but_mgame_duno");
  } else if (eng::Object* duno = YxUtils::FindGameObjectByNameInAllChildren(&menu.GetObject(), "but_mgame_duno")) {
    // On this channel the button stays, at half size and with its clip player switched off.
    duno->GetTransform().SetLocalScale(eng::Vec3(0.5f, 0.5f, 1));
    if (auto* animation = duno->GetComponent<eng::ClipPlayer>()) animation->SetEnabled(false);
  }
  if (channel == "iOS" || channel == "NORVESTA_HUB" || channel == "Quentra") menu.RemoveButton("but_privacy");
}

void PopupMenu::DimTo(eng::Color color, bool hideAtEnd) {
  DragObject* drag = mMask.Get();
  if (!drag) return;
  auto* sprite = drag->GetObject().GetComponent<eng::UiSprite>();
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Also drops the completion of an unfinished dim. Without this, reopening within the 0.3 s of
  // clearing would let the old completion switch the mask off under an open menu.
  tweens.Kill(sprite, eng::TweenMatch::Target);
  eng::Tween& dim = eng::ColorTo(tweens, sprite, color, kDimTime);
  if (!hideAtEnd) return;
  const eng::Ref<DragObject> mask = mMask;
  // The mask stays active until it is clear; a touch in that time calls CloseMenu, which does
  // nothing on a closed menu.
  dim.OnComplete([mask] {
    if (!mask) return;
    mask->SetEnabled(false);
    mask->GetObject().SetActive(false);
  });
}

void PopupMenu::OnOpenPopupMenu() {
  if (DragObject* drag = mMask.Get()) {
    drag->SetEnabled(true);
    drag->GetObject().SetActive(true);
  }
  DimTo(eng::Color(0, 0, 0, kDimAlpha), false);
  OnMenuOpen.Invoke();
}

void PopupMenu::OnClosePopupMenu() {
  DimTo(eng::Color(0, 0, 0, 0), true);
  OnMenuClose.Invoke();
}

bool PopupMenu::OnTouchMaskSprite(DragObject* sender) {
  // On an open menu with a click target, CloseMenu(true) also sends the click message with the
  // main button as the current one, so the close event and the message are both handled during
  // this call.
  if (VnPopupMenu* menu = VnPopupMenu::Current()) menu->CloseMenu(true);
  if (sender) sender->RemoveEventFocus();
  return true;
}

void PopupMenu::OnPopupMenuClick(eng::Ref<eng::Object> /*popupMenu*/) {
  // The argument is ignored: the clicked button is the toolkit's current one, which the menu sets
  // to its main button when it toggles. Names with no branch below do nothing.
  eng::UiButton* button = eng::UiButton::Current(GetRuntime());
  if (!button) return;
  const std::string name = button->GetObject().GetName();
  if (name == "but_take_photo") {
    OnClickTakePhoto.Invoke();
  } else if (name == "but_home") {
    Common::PlaySoundEffect("Common:button");
    OnClickGoHome.Invoke();
  } else if (name == "but_menu_open" || name == "but_mic_o") {
    Common::PlaySoundEffect("Common:button");
  } else if (name == "but_mgame") {
    Common::PlaySoundEffect("Common:button");
    // The dialog leads out of the app to the store: a parent answers first.
    ParentControlManager::Guard(&button->GetObject(),
                                [] { YxUtils::ShowMoreGameDialog(Common::THIS_APP_ID, Common::URL_MOREGAME_DEF); });
  } else if (name == "but_info") {
    InfoDialog::ShowDialog();
  } else if (name == "but_gamecenter") {
    Common::PlaySoundEffect("Common:button");
    YxUtils::GameCenterShowLeaderBoard();
  } else if (name == "but_mgame_duno") {
    Common::PlaySoundEffect("Common:button");
    YxUtils::CallAction_Void(kDunoMoreGameAction, "");
  } else if (name == "but_privacy") {
    Common::PlaySoundEffect("Common:button");
    YxUtils::OpenURL(Common::URL_PRIVACY, true);
  }
}
