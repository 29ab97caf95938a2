#pragma once
// VnPopupMenu: a corner menu built at creation from sprite names of one atlas. A main toggle
// button sits in the corner of the object's screen anchor; the fanning rows fold under it
// while closed and fan out along the corner's directions when it opens; the always-visible
// rows and the more-games button beside it slide outward to make room. Every click plays
// the click clip and animation and is sent by message to ClickTarget (the menu's object as
// the argument, the clicked button as the toolkit's current button), where the game gives
// the buttons their meaning. A menu on a side that is not a corner never opens visibly.

#include <string>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/core/ref.h"
#include "engine/math/types.h"
#include "engine/res/asset_field.h"
#include "engine/ui/ui_atlas.h"
#include "engine/ui/ui_enums.h"

namespace eng {
class UiButton;
}

class VnPopupMenu : public eng::Component {
  ENG_COMPONENT(VnPopupMenu, eng::Component)
 public:
  static constexpr const char* kClickAnimationName = "ClickAni";
  static constexpr const char* kVerticalOutSide = "VerticalOutSide";
  static constexpr const char* kHorizontalOutSide = "HorizontalOutSide";
  static constexpr const char* kClickMethod = "OnButtonClick";

  static void Describe(eng::TypeBuilder<VnPopupMenu>& b);

  eng::Multicast<> OnOpenMenu;   // the menu has started to open
  eng::Multicast<> OnCloseMenu;  // the menu has started to close
  float ANIMATION_TIME = 0.2f;
  // The menu created last; none once that menu is gone.
  static VnPopupMenu* Current();

  eng::Vec2 ButtonPosition{0.0f};  // (0, 0): placed from the anchor's corner
  int ButtonDepth = 500;
  eng::Ref<eng::Atlas> ButtonAtlas;
  std::string ButtonMain;
  std::string ButtonMainOpened;
  std::vector<std::string> ButtonHorizontal;
  std::vector<std::string> ButtonVertical;
  std::vector<std::string> ButtonHorizontalOutSide;
  std::vector<std::string> ButtonVerticalOutSide;
  std::string ButtonMusic;
  std::string ButtonMusicMute;
  std::string ButtonMoreGame;
  int ButtonSpace = 10;
  eng::Vec2 ButtonPosOffset{0.0f};
  eng::Ref<eng::AudioClip> ClickAudioClip;
  eng::Ref<eng::Object> ClickTarget;
  std::string ClickTargetMethod;
  eng::AssetRef<eng::AnimationClip> ClickAnimation;

  bool m_opened = false;
  eng::Ref<eng::Object> m_buttonMain;
  eng::Ref<eng::UiButton> m_buttonMainUIButton;
  eng::Vec2 m_buttonSize{0.0f};
  eng::Vec2 m_originPosition{0.0f};
  eng::Ref<eng::Object> m_buttonMainSprite;
  eng::Ref<eng::Object> m_buttonMainOpenedSprite;
  eng::Ref<eng::Object> m_buttonMusicSprite;
  eng::Ref<eng::Object> m_buttonMusicMuteSprite;
  eng::Ref<eng::Object> m_buttonMoreGame;
  eng::Ref<eng::Object> m_verticalOutSideGo;
  eng::Ref<eng::Object> m_horizontalOutSideGo;

  void ToggleMenu(bool clickCallback = true);
  void OpenMenu(bool clickCallback = true);
  void CloseMenu(bool clickCallback = true);
  bool IsOpened() const { return m_opened; }
  // Takes the button out of its list and destroys it; an open menu then closes (with the
  // click message). A name in no list changes nothing but that close.
  void RemoveButton(const std::string& name);
  void OnCloseMenuComplete(eng::Object* button);
  void InitPopupMenu();
  void SetDpOffset(eng::Vec2 newDpOffset);
  void SetPixelOffset(eng::Vec2 newPixelOffset);
  eng::Vec2 GetPixelOffset() const;

  // Bound to every button.
  void OnButtonClick();

  // The anchor's side (Center without an anchor).
  eng::AnchorSide Side() const;
  // Open places of the fanning buttons, and the places of the always-visible rows.
  eng::Vec2 HorizontalOpenPosition(int i) const;
  eng::Vec2 VerticalOpenPosition(int i) const;
  eng::Vec2 HorizontalOutSidePosition(int i) const;
  eng::Vec2 VerticalOutSidePosition(int i) const;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  eng::Object* MakeButton(eng::Object* parent, const std::string& name, int depth);
  void BuildRow(eng::Object* parent, const std::vector<std::string>& names, bool active);
  void RefreshMusicSprites();
  void SendClick();
  void Open();
  void Close();
  void RepositionRow(eng::Object* row, bool animated);
  void MoveTo(eng::Object* button, eng::Vec2 position, bool animated);
  eng::Vec2 CornerSigns() const;  // (0, 0) for a side that is not a corner
  std::vector<eng::Object*> FanningButtons() const;
  bool built_ = false;
  unsigned mute_subscription_ = 0;
};
