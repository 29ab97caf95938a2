#pragma once
// InterstitialVideoPanel: a video interstitial: the playing stage, then (after the end, a skip
// or a playback error) the final panel, whose close destroys the interstitial. The framework
// hears a stop at the end of the video and again at the close; if the interstitial goes any
// other way (its scene goes, a caller destroys it), the stop is sent as it goes, so the sound
// silenced for it always comes back. Taps that would open the game's store page pass the
// parental gate first, and only store links and https addresses are opened.

#include <optional>

#include "services/more_game/interstitial/final_panel.h"
#include "services/more_game/interstitial/video_play_panel.h"

class InterstitialVideoPanel : public eng::Component {
  ENG_COMPONENT(InterstitialVideoPanel, eng::Component)
 public:
  static void Describe(eng::TypeBuilder<InterstitialVideoPanel>& b);

  eng::Ref<VideoPlayPanel> videoPanel;
  eng::Ref<FinalPanel> finalPanel;
  eng::Ref<WebImage> bgImage;  // the template's; not touched here
  std::optional<MoreGame::DisplayInterstitialModel> model;

  void SetData(const MoreGame::DisplayInterstitialModel& record);
  // Opens the game's link (behind the gate: see the class comment).
  void OnClickPlay();

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  void ToFinal();
  void CloseAll();
  // The tap from `from` reports a click and opens the link once a parent has answered.
  void PlayBehindGate(eng::Object* from);
  bool mClosedStopSent = false;
};
