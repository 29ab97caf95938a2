#pragma once
// TitleCgScene: the title movie scene "TitleCg". The intro movie plays on the screen-wide
// "TV" with the home music; a touch anywhere ("EventCover") shows or hides the skip button
// ("Skip"); skipping or the movie's end leads to "Main". It records no page in the saved
// progress and, unless this is the first run after installation, asks for the start-up
// interstitial when it goes.

#include "engine/core/ref.h"
#include "framework/scene_flow/p_base.h"

namespace eng {
class UiWidget;
class VideoPlayer;
}  // namespace eng
class DragObject;

class TitleCgScene : public PBase {
  ENG_COMPONENT(TitleCgScene, PBase)
 public:
  static constexpr const char* kShowedKey = "CG_Showed";
  static constexpr float kSkipFade = 0.15f;

  eng::Ref<eng::VideoPlayer> mMovie;
  eng::Ref<DragObject> mSkip;
  eng::Ref<DragObject> mEvenCover;
  eng::Ref<eng::Object> mTVbox;
  bool mIsShowSkip = false;

  void SuperAwake() override;
  void SuperStart() override {}
  void OnLoaded() override;
  void SuperDestroy() override;
  PageNumber GetPageNum() override { return PageNumber::TitleCg; }

  bool OnSkipClick(DragObject* sender);
  void OnMovieFinish(eng::VideoPlayer& player);
  void ShowSkip();
  void HideSkip();

 private:
  void InitSkipButton();
  void InitMovie();
  void InitEvenCover();
  void TweenSkipAlpha(float alpha, bool linear);
  eng::UiWidget* SkipWidget() const;
};
