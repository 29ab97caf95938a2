#pragma once
// PopupBoxBase: the base of the modal popups. A popup template has two direct children,
// "content" (the body that animates) and "mask" (a dimming sprite behind it). A new popup
// is hidden; Show animates it in, Hide out, in one of three modes, while a full-screen
// touch blocker of its own swallows every touch (its own buttons included). Subclasses
// extend it through the six protected hooks, each override calling the base first.
//
// Timeline of a show: sound, blocker and popup on at once; the animation ends at 0.6 s
// (blocker off, OnShowedOver, the callback); the mask keeps fading in until 1 s. A hide:
// sound and blocker at once; the mask is clear at 0.3 s (canClick); the animation ends at
// 0.6 s (popup off, the callback, then the destruction when asked).

#include <string>
#include <string_view>

#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/ui_sprite.h"
#include "engine/ui/ui_widget.h"
#include "framework/timers/ed_callbacks.h"

class PopupBoxBase : public eng::Component {
  ENG_COMPONENT(PopupBoxBase, eng::Component)
 public:
  enum class PopupMode { ScaleOutback = 0, ScaleOutbackWithAlpha = 1, RotateMoveWithAlpha = 2 };

  static constexpr float kShowTime = 0.6f;
  static constexpr float kMaskShowTime = 1.0f;
  static constexpr float kMaskHideTime = 0.3f;
  static constexpr float kAlphaTime = 0.5f;
  static constexpr float kHiddenScale = 0.3f;
  static constexpr float kRotateMoveDrop = 220.0f;
  static constexpr float kRotateMoveTilt = -5.0f;

  static void Describe(eng::TypeBuilder<PopupBoxBase>& b);

  // Popup instances alive in the current run (hidden ones count).
  static int PopupCount();

  void Show(ED_Void onshowed, PopupMode mode = PopupMode::ScaleOutback);
  // Waits `delay` seconds on a tween timer, then the form above.
  void Show(float delay, ED_Void onshowed, PopupMode mode = PopupMode::ScaleOutback);
  // Hides with the mode of the last show; with autoDestroy the popup object is destroyed
  // right after onhide.
  void Hide(ED_Void onhide, bool autoDestroy = false);

  // False from the start of every show until the mask has faded out in the next hide.
  bool canClick = true;
  bool IsShowed() const { return mIsShowed; }
  PopupMode Mode() const { return mPopupMode; }
  eng::UiWidget* EventMask() const { return mEventMask.Get(); }

 protected:
  // The popup T of a new copy of the template at `path` under "UI Root" (attached as the
  // toolkit's add-child does), not yet shown; none, with an error naming the path, when the
  // template is missing or has no T.
  template <class T>
  static T* CreateFromTemplate(std::string_view path) {
    eng::Object* copy = InstantiateUnderUiRoot(path);
    T* popup = copy ? copy->GetComponent<T>() : nullptr;
    eng::Check(popup != nullptr, "PopupBoxBase: the template " + std::string(path) + " has no " + T::TypeName());
    return popup;
  }
  static eng::Object* InstantiateUnderUiRoot(std::string_view path);

  void OnCreate() override;
  void OnStart() override;
  void OnDestroy() override;

  virtual void SuperAwake();
  virtual void SuperStart() {}
  virtual void OnShowedOver();
  virtual void OnHidedOver();
  virtual void OnBeginShow();
  virtual void OnBeginHide();

  // The object name of the toolkit's current button; empty outside a click.
  std::string CurrentButtonName() const;

  void FadeinMask(float duration);
  void FadeoutMask(float duration);
  void Show_ScaleOutback(ED_Void done);
  void Hide_ScaleOutback(ED_Void done);
  void Show_ScaleOutbackWithAlpha(ED_Void done);
  void Hide_ScaleOutbackWithAlpha(ED_Void done);
  void Show_RotateMoveWithAlpha(ED_Void done);
  void Hide_RotateMoveWithAlpha(ED_Void done);

  eng::Ref<eng::UiSprite> mMask;
  eng::Ref<eng::Object> mContent;
  eng::Ref<eng::UiWidget> mEventMask;
  eng::Ref<eng::UiWidget> mContentWidget;
  float mMaskAlpha = 0.45f;
  bool mIsShowed = false;
  PopupMode mPopupMode = PopupMode::ScaleOutback;

 private:
  // Kills the content's running tweens (and, for the alpha modes, its widget's) without
  // completing them; false when there is no content to animate.
  bool StopContent(bool alpha);
  // The content's scale from 0.3 to 1 (out-back), or back to 0.3 (in-back); `done` ends it.
  void ScaleContentIn(ED_Void done);
  void ScaleContentOut(ED_Void done);
  // The content widget's alpha towards `alpha`; logs when "content" has no widget.
  void FadeContent(float alpha);
  // Wraps `done` so that it runs only while this popup is still there.
  ED_Void Guarded(ED_Void done);
  bool counted_ = false;
};
