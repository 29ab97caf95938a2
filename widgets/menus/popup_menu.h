#pragma once
// PopupMenu: the game's meaning of the corner menu. It sits on the menu template beside the
// VnPopupMenu, which sends it the click message. While the menu is open a full-screen sprite
// dims the screen to 30 % black and closes the menu on a touch outside it; at start it takes
// away the buttons this edition or channel does not offer; clicks are dispatched by the
// clicked button's name (photo, home, more games, information, leaderboard, the "DUNO"
// channel's more-games action, the privacy page), each with its sound first. The more-games
// dialog opens only once a parent has passed the parental gate.

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"

class DragObject;
class VnPopupMenu;

class PopupMenu : public eng::Component {
  ENG_COMPONENT(PopupMenu, eng::Component)
 public:
  using EventParamNull = eng::Multicast<>;

  static constexpr const char* kMaskName = "Mask";
  static constexpr const char* kMaskSprite = "none";
  static constexpr int kMaskDepthBelowButtons = 50;
  static constexpr float kMaskScale = 2999.0f;
  static constexpr float kDimTime = 0.3f;
  static constexpr float kDimAlpha = 0.3f;
  static constexpr int kDunoMoreGameAction = 7000;

  static void Describe(eng::TypeBuilder<PopupMenu>& b);

  EventParamNull OnClickGoHome;
  EventParamNull OnClickTakePhoto;
  EventParamNull OnMenuOpen;   // after the dimming has started
  EventParamNull OnMenuClose;  // when the dimming starts to clear
  eng::Ref<DragObject> mMask;

  // The click message of the menu (its argument is the menu's object).
  void OnPopupMenuClick(eng::Ref<eng::Object> popupMenu);
  void OnOpenPopupMenu();
  void OnClosePopupMenu();
  bool OnTouchMaskSprite(DragObject* sender);

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void MakeMask(VnPopupMenu& menu);
  void RemoveButtons(VnPopupMenu& menu);
  void DimTo(eng::Color color, bool hideAtEnd);
  eng::Ref<VnPopupMenu> menu_;  // the menu subscribed to at start
  unsigned open_id_ = 0;
  unsigned close_id_ = 0;
};
