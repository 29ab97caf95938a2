/*
 * Builds a corner menu from lists of sprite names and animates it open and closed. InitPopupMenu
 * creates the buttons, stacking the fanning ones hidden at the main button's place and setting the
 * outside rows beside it, and registers the menu as Current. A click reaches OnButtonClick, which
 * either toggles the menu or forwards the click. ToggleMenu flips m_opened before calling Open or
 * Close, because the position and easing code reads that flag. A button's sprite name is also its
 * object name and its key in clicks, lookups and removal.
 */
#include "widgets/menus/vn_popup_menu.h"

#include <algorithm>

#include "engine/anim/clip_player.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_anchor.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_tools.h"
#include "framework/app/framework_runtime.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/utils/screen_units.h"
#include "widgets/yx_gui_tools.h"

namespace {

struct PopupMenuCurrent {
  eng::Ref<VnPopupMenu> menu;
};

eng::Vec3 At(eng::Vec2 p) { return eng::Vec3(p.x, p.y, 0.0f); }

}  // namespace

void VnPopupMenu::Describe(eng::TypeBuilder<VnPopupMenu>& b) {
  b.Field("ANIMATION_TIME", &VnPopupMenu::ANIMATION_TIME)
      .Field("ButtonPosition", &VnPopupMenu::ButtonPosition)
      .Field("ButtonDepth", &VnPopupMenu::ButtonDepth)
      .Field("ButtonAtlas", &VnPopupMenu::ButtonAtlas)
      .Field("ButtonMain", &VnPopupMenu::ButtonMain)
      .Field("ButtonMainOpened", &VnPopupMenu::ButtonMainOpened)
      .Field("ButtonHorizontal", &VnPopupMenu::ButtonHorizontal)
      .Field("ButtonVertical", &VnPopupMenu::ButtonVertical)
      .Field("ButtonHorizontalOutSide", &VnPopupMenu::ButtonHorizontalOutSide)
      .Field("ButtonVerticalOutSide", &VnPopupMenu::ButtonVerticalOutSide)
      .Field("ButtonMusic", &VnPopupMenu::ButtonMusic)
      .Field("ButtonMusicMute", &VnPopupMenu::ButtonMusicMute)
      .Field("ButtonMoreGame", &VnPopupMenu::ButtonMoreGame)
      .Field("ButtonSpace", &VnPopupMenu::ButtonSpace)
      .Field("ButtonPosOffset", &VnPopupMenu::ButtonPosOffset)
      .Field("ClickAudioClip", &VnPopupMenu::ClickAudioClip)
      .Field("ClickTarget", &VnPopupMenu::ClickTarget)
      .Field("ClickTargetMethod", &VnPopupMenu::ClickTargetMethod)
      .Field("ClickAnimation", &VnPopupMenu::ClickAnimation);
  b.Method(kClickMethod, &VnPopupMenu::OnButtonClick);
}

VnPopupMenu* VnPopupMenu::Current() { return FrameworkState<PopupMenuCurrent>().menu.Get(); }

void VnPopupMenu::OnCreate() { InitPopupMenu(); }

void VnPopupMenu::OnDestroy() {
  eng::Ref<VnPopupMenu>& current = FrameworkState<PopupMenuCurrent>().menu;
  // A newer menu may hold the slot by now and must keep it.
  if (current.Get() == this) current.Reset();
  if (mute_subscription_) YxSound2D::OnMuteCallback().Remove(mute_subscription_);
  mute_subscription_ = 0;
}

eng::AnchorSide VnPopupMenu::Side() const {
  const auto* anchor = GetObject().GetComponent<eng::UiAnchor>();
  return anchor ? anchor->side : eng::AnchorSide::Center;
}

// Signs point from the corner into the screen: BottomRight gives (-1, 1), so rows run left and up.
// Any other side, or no anchor, gives zero, which Open takes as no direction to fan in.
eng::Vec2 VnPopupMenu::CornerSigns() const {
  switch (Side()) {
    case eng::AnchorSide::BottomLeft: return {1, 1};
    case eng::AnchorSide::TopLeft: return {1, -1};
    case eng::AnchorSide::TopRight: return {-1, -1};
    case eng::AnchorSide::BottomRight: return {-1, 1};
    default: return {0, 0};
  }
}

// Needs a non-null ButtonAtlas, which InitPopupMenu checks before the first call. The click clip
// is attached here but plays only from OnButtonClick.
eng::Object* VnPopupMenu::MakeButton(eng::Object* parent, const std::string& name, int depth) {
  eng::Object* button = YxGuiTools::AddButton(parent, ButtonAtlas.Get(), name, depth, this, kClickMethod);
  if (!ButtonAtlas->GetSprite(name)) eng::LogWarning("VnPopupMenu: the atlas has no sprite \"" + name + "\"");
  if (ClickAnimation) {
    auto* player = button->AddComponent<eng::ClipPlayer>();
    player->AddClip(eng::Ref<eng::AnimationClip>(ClickAnimation.Get()), kClickAnimationName);
    player->SetPlayAutomatically(false);
  }
  return button;
}

void VnPopupMenu::BuildRow(eng::Object* parent, const std::vector<std::string>& names, bool active) {
  // The main button is at ButtonDepth and each row button one lower than the last, so the stacked
  // buttons of a closed menu lie beneath it.
  int depth = ButtonDepth - 1;
  for (const std::string& name : names) {
    eng::Object* button = MakeButton(parent, name, depth--);
    button->GetTransform().SetLocalPosition(At(m_originPosition));
    button->SetActive(active);
    if (name == ButtonMusic && !ButtonMusicMute.empty()) {
      m_buttonMusicSprite = button->FindChild(name);
      // depth has already moved on, so depth + 1 is this button's own depth: a button made at 97
      // leaves depth at 96 and its mute sprite gets 97.
      eng::UiSprite* mute = YxGuiTools::AddSprite(button, ButtonAtlas.Get(), ButtonMusicMute, depth + 1);
      m_buttonMusicMuteSprite = &mute->GetObject();
    }
  }
}

void VnPopupMenu::InitPopupMenu() {
  // Without an atlas or a main button name nothing is built, this menu does not become Current and
  // built_ stays false, so a later call can still build.
  if (built_ || !ButtonAtlas || ButtonMain.empty()) return;
  built_ = true;
  eng::Object& self = GetObject();
  eng::Object* main = MakeButton(&self, ButtonMain, ButtonDepth);
  m_buttonMain = main;
  m_buttonMainUIButton = main->GetComponent<eng::UiButton>();
  m_buttonMainSprite = main->FindChild(ButtonMain);
  if (const eng::AtlasSprite* s = ButtonAtlas->GetSprite(ButtonMain))
    m_buttonSize = eng::Vec2(float(s->width), float(s->height));
  // A zero ButtonPosition means the place is computed: half the sprite plus one, in whole units,
  // from the corner. A 101 by 80 sprite at BottomRight gives (-51, 41). Without a corner the signs
  // default to (1, 1).
  if (ButtonPosition == eng::Vec2(0.0f)) {
    const eng::Vec2 signs = CornerSigns() == eng::Vec2(0.0f) ? eng::Vec2(1, 1) : CornerSigns();
    const int half_w = static_cast<int>(m_buttonSize.x) / 2 + 1;
    const int half_h = static_cast<int>(m_buttonSize.y) / 2 + 1;
    m_originPosition = eng::Vec2(signs.x * float(half_w), signs.y * float(half_h));
  } else {
    m_originPosition = ButtonPosition;
  }
  main->GetTransform().SetLocalPosition(At(m_originPosition));
  if (!ButtonMainOpened.empty()) {
    eng::UiSprite* opened = YxGuiTools::AddSprite(main, ButtonAtlas.Get(), ButtonMainOpened, ButtonDepth);
    m_buttonMainOpenedSprite = &opened->GetObject();
    opened->GetObject().SetActive(false);
  }
  BuildRow(&self, ButtonHorizontal, false);
  BuildRow(&self, ButtonVertical, false);
  RefreshMusicSprites();

  eng::Runtime& rt = GetRuntime();
  m_verticalOutSideGo = eng::AddChild(rt, &self, kVerticalOutSide);
  BuildRow(m_verticalOutSideGo.Get(), ButtonVerticalOutSide, true);
  RepositionRow(m_verticalOutSideGo.Get(), false);
  // Assigned before its RepositionRow, which compares against this reference to choose the
  // horizontal axis.
  m_horizontalOutSideGo = eng::AddChild(rt, &self, kHorizontalOutSide);
  BuildRow(m_horizontalOutSideGo.Get(), ButtonHorizontalOutSide, true);
  RepositionRow(m_horizontalOutSideGo.Get(), false);
  // Repeated because the music button may be in an outside row, whose sprites did not exist at the
  // first call.
  RefreshMusicSprites();

  if (!ButtonMoreGame.empty()) {
    m_buttonMoreGame = MakeButton(&self, ButtonMoreGame, ButtonDepth);
    MoveTo(m_buttonMoreGame.Get(), VerticalOutSidePosition(0), false);
  }
  FrameworkState<PopupMenuCurrent>().menu = this;
  const eng::Ref<VnPopupMenu> me(this);
  mute_subscription_ = YxSound2D::OnMuteCallback().Add([me](bool) {
    if (me) me->RefreshMusicSprites();
  });
}

// Button i lies i + 1 steps from the origin. At BottomLeft with origin x 51, width 100,
// ButtonSpace 10 and no ButtonPosOffset, the first two buttons go to 161 and 271.
eng::Vec2 VnPopupMenu::HorizontalOpenPosition(int i) const {
  const float step = ButtonPosOffset.x + m_buttonSize.x + float(ButtonSpace);
  return eng::Vec2(m_originPosition.x + float(i + 1) * CornerSigns().x * step, m_originPosition.y);
}

eng::Vec2 VnPopupMenu::VerticalOpenPosition(int i) const {
  const float step = ButtonPosOffset.y + m_buttonSize.y + float(ButtonSpace);
  return eng::Vec2(m_originPosition.x, m_originPosition.y + float(i + 1) * CornerSigns().y * step);
}

// Depends on m_opened. Closed, the row starts one step from the origin; open with three fanning
// buttons, n is 4, so with no ButtonPosOffset it starts just past the three steps they take.
eng::Vec2 VnPopupMenu::HorizontalOutSidePosition(int i) const {
  const int n = m_opened ? static_cast<int>(ButtonHorizontal.size()) + 1 : 1;
  return eng::Vec2(m_originPosition.x + CornerSigns().x * float(i + n) * (m_buttonSize.x + float(ButtonSpace)),
                   m_originPosition.y);
}

eng::Vec2 VnPopupMenu::VerticalOutSidePosition(int i) const {
  const int n = m_opened ? static_cast<int>(ButtonVertical.size()) + 1 : 1;
  return eng::Vec2(m_originPosition.x,
                   m_originPosition.y + CornerSigns().y * float(i + n) * (m_buttonSize.y + float(ButtonSpace)));
}

void VnPopupMenu::MoveTo(eng::Object* button, eng::Vec2 position, bool animated) {
  if (!button) return;
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  // Besides stopping the old motion, this discards the completion set by Close, which would hide a
  // button that is opening again.
  tweens.Kill(button, eng::TweenMatch::Target);
  if (!animated) {
    button->GetTransform().SetLocalPosition(At(position));
    return;
  }
  tweens.MoveLocal(button, At(position), ANIMATION_TIME).SetEase(m_opened ? eng::Ease::OutBack : eng::Ease::Linear);
}

void VnPopupMenu::RepositionRow(eng::Object* row, bool animated) {
  if (!row) return;
  const bool horizontal = row == m_horizontalOutSideGo.Get();
  const std::vector<eng::Object*> children = row->Children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    const int index = static_cast<int>(i);
    MoveTo(children[i], horizontal ? HorizontalOutSidePosition(index) : VerticalOutSidePosition(index), animated);
  }
}

std::vector<eng::Object*> VnPopupMenu::FanningButtons() const {
  std::vector<eng::Object*> out;
  for (const auto* list : {&ButtonHorizontal, &ButtonVertical})
    for (const std::string& name : *list)
      if (eng::Object* b = GetObject().FindChild(name)) out.push_back(b);
  return out;
}

void VnPopupMenu::RefreshMusicSprites() {
  if (!m_buttonMusicSprite || !m_buttonMusicMuteSprite) return;
  const bool mute = YxSound2D::Mute();
  m_buttonMusicSprite->SetActive(!mute);
  m_buttonMusicMuteSprite->SetActive(mute);
}

void VnPopupMenu::SendClick() {
  if (ClickTarget && !ClickTargetMethod.empty())
    GetRuntime().SendMessage(ClickTarget.Get(), ClickTargetMethod, eng::Ref<eng::Object>(&GetObject()));
}

void VnPopupMenu::OnButtonClick() {
  eng::Runtime& rt = GetRuntime();
  eng::UiButton* button = eng::UiButton::Current(rt);
  if (!button) return;
  const eng::Ref<eng::Object> clicked(&button->GetObject());
  if (ClickAudioClip) YxSound2D::PlayEffect(ClickAudioClip.Get(), false, 1, 0);
  if (ClickAnimation)
    if (auto* player = clicked->GetComponent<eng::ClipPlayer>()) player->Play(kClickAnimationName);
  const std::string name = clicked->GetName();
  if (name == ButtonMain) {
    // ToggleMenu sends the click message itself, so falling through to SendClick would send it
    // twice.
    ToggleMenu(true);
    return;
  }
  // The icons are not touched here; the mute subscription made in InitPopupMenu refreshes them.
  if (!ButtonMusic.empty() && name == ButtonMusic) YxSound2D::SetMute(!YxSound2D::Mute());
  SendClick();
}

void VnPopupMenu::ToggleMenu(bool clickCallback) {
  eng::Runtime& rt = GetRuntime();
  // The receiver of the click message reads the current button, and a toggle may come from the
  // mask or from RemoveButton, not from a click. So the main button is set for the length of this
  // call and cleared at the end.
  eng::UiButton::SetCurrent(rt, m_buttonMainUIButton.Get());
  m_opened = !m_opened;
  if (m_buttonMainOpenedSprite && m_buttonMainSprite) {
    m_buttonMainSprite->SetActive(!m_opened);
    m_buttonMainOpenedSprite->SetActive(m_opened);
    if (m_buttonMainUIButton)
      m_buttonMainUIButton->tween_target = m_opened ? m_buttonMainOpenedSprite : m_buttonMainSprite;
  }
  if (m_opened)
    Open();
  else
    Close();
  if (clickCallback) SendClick();
  eng::UiButton::SetCurrent(rt, nullptr);
}

void VnPopupMenu::OpenMenu(bool clickCallback) {
  if (!m_opened) ToggleMenu(clickCallback);
}

void VnPopupMenu::CloseMenu(bool clickCallback) {
  if (m_opened) ToggleMenu(clickCallback);
}

void VnPopupMenu::Open() {
  // Without a corner there is no direction: the fanning buttons stay hidden and OnOpenMenu is not
  // raised.
  if (CornerSigns() == eng::Vec2(0.0f)) return;
  int i = 0;
  for (const std::string& name : ButtonHorizontal) {
    if (eng::Object* b = GetObject().FindChild(name)) {
      b->SetActive(true);
      MoveTo(b, HorizontalOpenPosition(i), true);
    }
    // Counted even for a name without a child, whose slot stays empty, so that slots keep matching
    // the list.
    ++i;
  }
  i = 0;
  for (const std::string& name : ButtonVertical) {
    if (eng::Object* b = GetObject().FindChild(name)) {
      b->SetActive(true);
      MoveTo(b, VerticalOpenPosition(i), true);
    }
    ++i;
  }
  RepositionRow(m_horizontalOutSideGo.Get(), true);
  RepositionRow(m_verticalOutSideGo.Get(), true);
  MoveTo(m_buttonMoreGame.Get(), VerticalOutSidePosition(0), true);
  OnOpenMenu.Invoke();
}

void VnPopupMenu::Close() {
  eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
  const eng::Ref<VnPopupMenu> me(this);
  // These tweens are made directly, not through MoveTo, because each button needs a completion
  // that hides it once it is back at the origin.
  for (eng::Object* b : FanningButtons()) {
    tweens.Kill(b, eng::TweenMatch::Target);
    const eng::Ref<eng::Object> button(b);
    tweens.MoveLocal(b, At(m_originPosition), ANIMATION_TIME)
        .SetEase(eng::Ease::Linear)
        .OnComplete([me, button] {
          if (me && button) me->OnCloseMenuComplete(button.Get());
        });
  }
  MoveTo(m_buttonMoreGame.Get(), VerticalOutSidePosition(0), true);
  RepositionRow(m_horizontalOutSideGo.Get(), true);
  RepositionRow(m_verticalOutSideGo.Get(), true);
  OnCloseMenu.Invoke();
}

void VnPopupMenu::OnCloseMenuComplete(eng::Object* button) {
  if (!button) return;
  button->SetActive(false);
  button->GetTransform().SetLocalScale(eng::Vec3(1));
}

void VnPopupMenu::RemoveButton(const std::string& name) {
  auto take = [&name](std::vector<std::string>& list) {
    auto it = std::find(list.begin(), list.end(), name);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
  };
  eng::Runtime& rt = GetRuntime();
  const bool fanning = take(ButtonHorizontal) || take(ButtonVertical);
  (void)fanning;
  // Fanning buttons, the main button and the ButtonMoreGame button are direct children; the
  // outside lists are searched only when no direct child matches.
  if (eng::Object* direct = GetObject().FindChild(name)) {
    rt.Destroy(direct);
  } else if (take(ButtonHorizontalOutSide)) {
    if (eng::Object* b = m_horizontalOutSideGo ? m_horizontalOutSideGo->FindChild(name) : nullptr) rt.Destroy(b);
  } else if (take(ButtonVerticalOutSide)) {
    if (eng::Object* b = m_verticalOutSideGo ? m_verticalOutSideGo->FindChild(name) : nullptr) rt.Destroy(b);
  }
  // Slots were computed from the longer list, so an open menu is closed, and the next opening lays
  // it out afresh.
  if (m_opened) ToggleMenu(true);
}

void VnPopupMenu::SetDpOffset(eng::Vec2 newDpOffset) { SetPixelOffset(YxUtilsScreen::Dp2Pixel(newDpOffset)); }

void VnPopupMenu::SetPixelOffset(eng::Vec2 newPixelOffset) {
  // Without an anchor the offset is dropped, and GetPixelOffset then reports zero.
  if (auto* anchor = GetObject().GetComponent<eng::UiAnchor>()) anchor->SetPixelOffset(newPixelOffset);
}

eng::Vec2 VnPopupMenu::GetPixelOffset() const {
  const auto* anchor = GetObject().GetComponent<eng::UiAnchor>();
  return anchor ? anchor->PixelOffset() : eng::Vec2(0.0f);
}
