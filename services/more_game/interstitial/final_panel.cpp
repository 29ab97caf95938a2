/*
 * Fills the closing stage of a video interstitial and forwards its two taps. SetData stores the
 * owner's close and play actions and puts the record's texts and pictures on screen; OnStart wires
 * the buttons once to whatever actions are stored when a tap comes. The panel itself neither
 * closes nor opens anything: both are left to the actions it was given.
 */
#include "services/more_game/interstitial/final_panel.h"

#include "framework/text/i18n.h"
#include "services/more_game/interstitial/interstitial_support.h"

void FinalPanel::Describe(eng::TypeBuilder<FinalPanel>& b) {
  b.Field("bgImage", &FinalPanel::bgImage)
      .Field("gameIcon", &FinalPanel::gameIcon)
      .Field("gameName", &FinalPanel::gameName)
      .Field("gameDesc", &FinalPanel::gameDesc)
      .Field("playText", &FinalPanel::playText)
      .Field("playBtn", &FinalPanel::playBtn)
      .Field("closeBtn", &FinalPanel::closeBtn);
}

void FinalPanel::SetData(const MoreGame::DisplayInterstitialModel& record, std::function<void()> close,
                         std::function<void()> play) {
  model = record;
  onClickClose = std::move(close);
  onClickPlay = std::move(play);
  if (eng::CanvasText* name = gameName.Get()) name->SetText(record.gameName);
  if (eng::CanvasText* desc = gameDesc.Get()) desc->SetText(record.gameDesc);
  interstitial::ShowFromCache(gameIcon.Get(), record.gameIconUrl);
  interstitial::ShowFromCache(bgImage.Get(), record.bgUrl);
}

void FinalPanel::OnStart() {
  if (eng::CanvasText* text = playText.Get()) text->SetText(I18N::Get("TAP_TO_PLAY"));
  // The handlers hold a reference and look the action up at tap time, so SetData may run before or
  // after this and may replace the actions later; a tap with no action stored does nothing.
  eng::Ref<FinalPanel> self(this);
  interstitial::OnTap(closeBtn, true, [self] {
    FinalPanel* panel = self.Get();
    if (panel && panel->onClickClose) panel->onClickClose();
  });
  interstitial::OnTap(playBtn, false, [self] {
    FinalPanel* panel = self.Get();
    if (panel && panel->onClickPlay) panel->onClickPlay();
  });
}
