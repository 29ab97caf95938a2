/*
 * Moves a video interstitial between its two stages and handles their taps. SetData hands each
 * stage the record and callbacks into this panel: the end of the video and a skip both lead to
 * ToFinal, the final stage's close leads to CloseAll, and play taps from either stage go through
 * PlayBehindGate. The callbacks hold references, so one arriving after the interstitial has gone
 * does nothing.
 */
#include "services/more_game/interstitial/interstitial_video_panel.h"

#include "engine/core/log.h"
#include "services/more_game/interstitial/interstitial_support.h"
#include "services/more_game/outbound_link.h"
#include "services/parent_control/parent_control_manager.h"
#include "services/promote/promote_g.h"

void InterstitialVideoPanel::Describe(eng::TypeBuilder<InterstitialVideoPanel>& b) {
  b.Field("videoPanel", &InterstitialVideoPanel::videoPanel)
      .Field("finalPanel", &InterstitialVideoPanel::finalPanel)
      .Field("bgImage", &InterstitialVideoPanel::bgImage);
}

void InterstitialVideoPanel::OnStart() {
  if (VideoPlayPanel* v = videoPanel.Get()) v->GetObject().SetActive(true);
  if (FinalPanel* f = finalPanel.Get()) f->GetObject().SetActive(false);
}

void InterstitialVideoPanel::SetData(const MoreGame::DisplayInterstitialModel& record) {
  model = record;
  eng::Ref<InterstitialVideoPanel> self(this);
  auto toFinal = [self] {
    if (InterstitialVideoPanel* p = self.Get()) p->ToFinal();
  };
  // The same action serves as finish and as skip. A playback error takes the skip path too, so it
  // also ends on the final stage.
  if (VideoPlayPanel* v = videoPanel.Get())
    v->SetData(record, toFinal, toFinal, [self] {
      InterstitialVideoPanel* p = self.Get();
      if (p && p->videoPanel) p->PlayBehindGate(&p->videoPanel->GetObject());
    });
  if (FinalPanel* f = finalPanel.Get())
    f->SetData(
        record,
        [self] {
          if (InterstitialVideoPanel* p = self.Get()) p->CloseAll();
        },
        [self] {
          InterstitialVideoPanel* p = self.Get();
          if (p && p->finalPanel) p->PlayBehindGate(&p->finalPanel->GetObject());
        });
}

// The playing stage keeps no flag for having finished: its OnFrame calls the finish action each
// time it runs past the length, so it relies on being switched off here.
void InterstitialVideoPanel::ToFinal() {
  interstitial::Announce(interstitial::kStop);
  if (VideoPlayPanel* v = videoPanel.Get()) v->GetObject().SetActive(false);
  if (FinalPanel* f = finalPanel.Get()) f->GetObject().SetActive(true);
}

void InterstitialVideoPanel::CloseAll() {
  interstitial::Announce(interstitial::kStop);
  // Set before Destroy so that OnDestroy adds no further stop. ToFinal leaves the flag alone, so
  // an interstitial destroyed on its final stage without a close tap still sends one.
  mClosedStopSent = true;
  GetRuntime().Destroy(&GetObject());
}

void InterstitialVideoPanel::OnDestroy() {
  if (!mClosedStopSent) interstitial::Announce(interstitial::kStop);
}

// `from` is the object of the stage that was tapped. The click is reported only after the gate has
// passed, and the interstitial stays open afterwards.
void InterstitialVideoPanel::PlayBehindGate(eng::Object* from) {
  if (!model || !OutboundLink::Vet(model->appLink)) return;  // no gate and no click for a link that cannot open
  eng::Ref<InterstitialVideoPanel> self(this);
  ParentControlManager::Guard(from, [self] {
    // The interstitial may have been destroyed while the gate was up, so it is looked up afresh.
    InterstitialVideoPanel* p = self.Get();
    if (!p || !p->model) return;
    interstitial::Report(*p->model, MoreGame::C::AD_ACTION_CLICK, true);
    p->OnClickPlay();
  });
}

// Asks no parent and reports nothing itself: PlayBehindGate does both before calling it.
void InterstitialVideoPanel::OnClickPlay() {
  if (!model) return;
  eng::LogInfo("OpenURL:<color=blue>" + model->appLink + "</color>");
  OutboundLink::Open(model->appLink);
}
