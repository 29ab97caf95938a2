/*
 * Runs a picture interstitial from slide-in to destruction. OnCreate wires the taps, SetData
 * stores the actions they use, fills the panel, starts the slide and reports the showing. Both
 * ways out go through Closing, which announces the stop, slides the panel down and then calls
 * onClickClose to destroy it. The flags mClosing and mStopSent keep a second tap or the
 * destruction from repeating any of that.
 */
#include "services/more_game/interstitial/interstitial_pic_panel.h"

#include "engine/canvas/canvas_tweens.h"
#include "engine/core/log.h"
#include "engine/tween/tween_manager.h"
#include "services/more_game/interstitial/interstitial_support.h"
#include "services/more_game/more_game_button_script.h"
#include "services/more_game/outbound_link.h"
#include "services/parent_control/parent_control_manager.h"
#include "services/promote/promote_g.h"

namespace {
constexpr const char* kMoveId = "common_move";
}

void InterstitialPicPanel::Describe(eng::TypeBuilder<InterstitialPicPanel>& b) {
  b.Field("close", &InterstitialPicPanel::close)
      .Field("download", &InterstitialPicPanel::download)
      .Field("image", &InterstitialPicPanel::image)
      .Field("button_en", &InterstitialPicPanel::button_en)
      .Field("button_zh", &InterstitialPicPanel::button_zh)
      .Field("container", &InterstitialPicPanel::container)
      .Field("mask", &InterstitialPicPanel::mask);
}

void InterstitialPicPanel::OnCreate() {
  eng::Ref<InterstitialPicPanel> self(this);
  interstitial::OnTap(close, true, [self] {
    if (InterstitialPicPanel* p = self.Get()) p->StartRoutine(p->Closing());
  });
  interstitial::OnTap(download, true, [self] {
    InterstitialPicPanel* panel = self.Get();
    // The link is vetted before the gate, so no parent is asked about a link that would not be
    // opened.
    if (!panel || !panel->download || !OutboundLink::Vet(panel->mAppLink)) return;
    // The store page leaves the app: a parent answers first.
    ParentControlManager::Guard(&panel->download->GetObject(), [self] {
      // The answer may come after the panel has gone, so the reference is resolved again here
      // instead of keeping the pointer from the tap.
      InterstitialPicPanel* p = self.Get();
      if (!p) return;
      if (p->onClickPlay) p->onClickPlay();
      p->StartRoutine(p->Closing());
    });
  });
}

void InterstitialPicPanel::SetData(const MoreGame::DisplayInterstitialModel& record) {
  mAppLink = record.appLink;
  // Captures its own copy of the record, so the action does not depend on the caller's record
  // outliving this call.
  onClickPlay = [record] {
    interstitial::Report(record, MoreGame::C::AD_ACTION_CLICK, true);
    eng::LogInfo("OpenURL:<color=blue>" + record.appLink + "</color>");
    OutboundLink::Open(record.appLink);
  };
  eng::Ref<InterstitialPicPanel> self(this);
  // Closing calls this after its slide; calling it earlier would remove the panel without the
  // animation.
  onClickClose = [self] {
    if (InterstitialPicPanel* p = self.Get()) p->GetRuntime().Destroy(&p->GetObject());
  };
  // The mask stays up during the slide-in and is taken away by the tween's completion below.
  if (eng::RectTransform* m = mask.Get()) m->GetObject().SetActive(true);
  interstitial::ShowFromCache(image.Get(), record.pictureId);
  ShowLanguagePicture(button_zh, button_en);
  if (eng::RectTransform* body = container.Get()) {
    body->GetTransform().SetLocalScale(eng::Vec3(1.0f));
    body->GetTransform().SetLocalPosition(eng::Vec3(0.0f));
    // Placed at y -1000 before the tween starts, so that the move to 0 runs upwards over 0.2 s.
    body->SetAnchoredPosition(eng::Vec2(0.0f, kBelow));
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    eng::AnchorPosTo(tweens, body, eng::Vec2(0.0f), kSlideTime).SetEase(eng::Ease::OutCubic).SetId(kMoveId).OnComplete([self] {
      InterstitialPicPanel* p = self.Get();
      if (p && p->mask) p->mask->GetObject().SetActive(false);
    });
  }
  interstitial::Report(record, MoreGame::C::AD_ACTION_SHOW, false);
}

// Leaves by the reverse of the slide-in. A second call, such as a close tap while the panel is
// already sliding out after a download, returns at once.
eng::Routine InterstitialPicPanel::Closing() {
  if (mClosing) co_return;
  mClosing = true;
  // The stop goes out before the slide, not after it, and the flag is set with it so that
  // OnDestroy sends no second one.
  interstitial::Announce(interstitial::kStop);
  mStopSent = true;
  // Without a container there is nothing to slide, and the panel closes immediately.
  if (eng::RectTransform* body = container.Get()) {
    eng::TweenManager& tweens = eng::TweenManager::Of(GetRuntime());
    auto wait = eng::WaitDone(
        eng::AnchorPosTo(tweens, body, eng::Vec2(body->AnchoredPosition().x, kBelow), kSlideTime).SetEase(eng::Ease::InCubic).SetId(kMoveId).Handle());
    co_await wait;
  }
  if (onClickClose) onClickClose();
}

// Covers a panel destroyed without Closing: the framework would otherwise hear no stop for it.
void InterstitialPicPanel::OnDestroy() {
  if (!mStopSent) interstitial::Announce(interstitial::kStop);
}
