/*
 * Runs the title movie: waking finds the scene's objects and binds their handlers, loading starts
 * the movie and the music, and leaving goes to the main page. A touch on the cover flips
 * mIsShowSkip and fades the skip button to match. A tap on that button and the end of the movie
 * share one exit, OnSkipClick. Scene objects that aren't found are logged as warnings, and later
 * steps check their refs, so the rest goes on without them.
 */
#include "scenes/home/title_cg_scene.h"

#include "catalogue/sound_template.h"
#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/fx/video_player.h"
#include "engine/render/screen.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/ui_tweens.h"
#include "engine/ui/ui_widget.h"
#include "framework/audio/yx_sound2d.h"
#include "framework/storage/game_prefs.h"
#include "framework/utils/common.h"
#include "framework/utils/yx_utils.h"
#include "widgets/drag_object.h"

namespace {

void StoreShowed() {
  GamePrefs().SetInt(TitleCgScene::kShowedKey, 1);
  GamePrefs().Save();
}

}  // namespace

// StoreShowed comes before InitEvenCover, which binds the cover's touch handler only when the
// stored key is 1, so the handler is bound on a first viewing too.
void TitleCgScene::SuperAwake() {
  eng::LogInfo("Zd Movie Init");
  StoreShowed();
  AutoInitEventMask();
  InitSkipButton();
  InitMovie();
  InitEvenCover();
}

eng::UiWidget* TitleCgScene::SkipWidget() const {
  DragObject* skip = mSkip.Get();
  return skip ? skip->GetObject().GetComponent<eng::UiWidget>() : nullptr;
}

void TitleCgScene::InitSkipButton() {
  eng::Object* go = GetRuntime().Find("Skip");
  if (!eng::Check(go != nullptr, "TitleCgScene: the scene \"TitleCg\" has no \"Skip\"", eng::LogLevel::Warning)) return;
  auto* skip = go->GetOrAddComponent<DragObject>();
  const eng::Ref<TitleCgScene> self(this);
  skip->OnClick.Add([self](DragObject* sender) {
    if (TitleCgScene* s = self.Get()) return s->OnSkipClick(sender);
    return false;
  });
  skip->TouchEffectPositionBy = eng::Vec3(0.0f);
  skip->TouchEffectRotationBy = eng::Vec3(0.0f);
  skip->CanDragMove = false;
  mSkip = skip;
  // Starts invisible to match mIsShowSkip being false, so that the first touch on the cover fades
  // the button in.
  if (eng::UiWidget* w = SkipWidget()) w->SetAlpha(0.0f);
}

void TitleCgScene::InitMovie() {
  eng::Object* movie = GetRuntime().Find("MovieTexture");
  auto* player = movie ? movie->GetComponent<eng::VideoPlayer>() : nullptr;
  if (eng::Check(player != nullptr, "TitleCgScene: the scene \"TitleCg\" has no video player \"MovieTexture\"",
                 eng::LogLevel::Warning)) {
    const eng::Ref<TitleCgScene> self(this);
    player->Ended().Add([self](eng::VideoPlayer& p) {
      if (TitleCgScene* s = self.Get()) s->OnMovieFinish(p);
    });
    mMovie = player;
  }
  mTVbox = GetRuntime().Find("TV");
  if (eng::Object* tv = mTVbox.Get();
      eng::Check(tv != nullptr, "TitleCgScene: the scene \"TitleCg\" has no \"TV\"", eng::LogLevel::Warning)) {
    const eng::Screen& screen = GetRuntime().Service<eng::Screen>();
    // The casts keep the fraction, as 1920 / 1080 in whole numbers would give 1. With r = 1.78 the
    // scale becomes about 3.56 by 2.13: both sides grow with the screen's aspect, and their ratio
    // stays 5 to 3.
    const float r = static_cast<float>(screen.Width()) / static_cast<float>(screen.Height());
    tv->GetTransform().SetLocalPosition(eng::Vec3(0.0f));
    tv->GetTransform().SetLocalScale(eng::Vec3(2.0f * r, 0.6f * 2.0f * r, 1.0f));
  }
}

void TitleCgScene::InitEvenCover() {
  eng::Object* go = GetRuntime().Find("EventCover");
  auto* cover = go ? go->GetComponent<DragObject>() : nullptr;
  if (!eng::Check(cover != nullptr, "TitleCgScene: the scene \"TitleCg\" has no touch cover \"EventCover\"",
                  eng::LogLevel::Warning))
    return;
  mEvenCover = cover;
  if (GamePrefs().GetInt(kShowedKey, 0) == 1) {
    const eng::Ref<TitleCgScene> self(this);
    cover->OnTouchBegin.Add([self](DragObject* sender) {
      TitleCgScene* s = self.Get();
      if (!s) return false;
      if (s->mIsShowSkip)
        s->HideSkip();
      else
        s->ShowSkip();
      if (sender) sender->RemoveEventFocus();
      return false;
    });
  }
  // Stays inactive until OnLoaded turns it on, so a touch during loading doesn't reach the
  // handler.
  go->SetActive(false);
}

void TitleCgScene::OnLoaded() {
  eng::LogInfo("Zd MoviePlay");
  if (eng::VideoPlayer* player = mMovie.Get()) player->Play();
  Common::PlaySoundEffect("CG:001");
  if (const SoundTemplate* music = SoundTemplate::Tem("BGM", "Homepage"))
    YxSound2D::PlayBackgroundMusic("Audio/" + music->Name, 1.0f);
  if (DragObject* cover = mEvenCover.Get()) cover->GetObject().SetActive(true);
}

void TitleCgScene::TweenSkipAlpha(float alpha, bool linear) {
  eng::UiWidget* w = SkipWidget();
  if (!w) return;
  auto& tweens = eng::TweenManager::Of(GetRuntime());
  // Drops a fade still running on the widget, so that showing and hiding in quick succession don't
  // pull the alpha two ways.
  tweens.Kill(w, eng::TweenMatch::Target);
  eng::Tween& t = tweens.Alpha(eng::WidgetColor(w), alpha, kSkipFade);
  if (linear) t.SetEase(eng::Ease::Linear);
}

void TitleCgScene::ShowSkip() {
  mIsShowSkip = true;
  TweenSkipAlpha(1.0f, true);
}

void TitleCgScene::HideSkip() {
  mIsShowSkip = false;
  TweenSkipAlpha(0.0f, false);
}

// A null sender means the movie ended without a tap: the exit is the same, but the button sound is
// left out.
bool TitleCgScene::OnSkipClick(DragObject* sender) {
  if (sender) Common::PlaySoundEffect("Common:button");
  HideSkip();
  if (DragObject* skip = mSkip.Get()) skip->SetEnabled(false);
  GotoScene(PageName(PageNumber::Main), kLoadingSceneName);
  if (DragObject* cover = mEvenCover.Get()) GetRuntime().Destroy(&cover->GetObject());
  // Cleared so that another pass through here, such as the movie's end after a tap, finds no cover
  // to destroy.
  mEvenCover = nullptr;
  return false;
}

void TitleCgScene::OnMovieFinish(eng::VideoPlayer& /*player*/) {
  OnSkipClick(nullptr);
  StoreShowed();
}

void TitleCgScene::SuperDestroy() {
  if (!YxUtils::IsFirstRunAfterInstall()) Common::ShowFullAd(true, true, YxUtils::FullAdLocation::Startup);
}
