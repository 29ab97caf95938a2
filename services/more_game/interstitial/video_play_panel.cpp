/*
 * Plays the interstitial's video and runs its countdown. SetData starts the file if it is stored
 * locally and keeps the owner's actions; OnStart takes the start time and wires the taps; OnFrame
 * first settles the length, then updates the countdown, calls the finish action and reveals the
 * way out. The countdown follows the real-time clock from OnStart, not the player's position.
 * Leaving the stage is up to the owner's actions.
 */
#include "services/more_game/interstitial/video_play_panel.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "framework/text/i18n.h"
#include "services/more_game/interstitial/interstitial_support.h"
#include "services/promote/promote_g.h"
#include "services/promote/promote_manager.h"

namespace {

void SetText(const eng::Ref<eng::CanvasText>& label, const std::string& text) {
  if (eng::CanvasText* l = label.Get()) l->SetText(text);
}

void SetShown(const eng::Ref<eng::Graphic>& g, bool shown) {
  if (eng::Graphic* graphic = g.Get()) graphic->GetObject().SetActive(shown);
}

}  // namespace

void VideoPlayPanel::Describe(eng::TypeBuilder<VideoPlayPanel>& b) {
  b.Field("video", &VideoPlayPanel::video)
      .Field("timeBtn", &VideoPlayPanel::timeBtn)
      .Field("timeText", &VideoPlayPanel::timeText)
      .Field("soundBtn", &VideoPlayPanel::soundBtn)
      .Field("soundBtnMark", &VideoPlayPanel::soundBtnMark)
      .Field("skipBtn", &VideoPlayPanel::skipBtn)
      .Field("skipText", &VideoPlayPanel::skipText)
      .Field("closeBtn", &VideoPlayPanel::closeBtn)
      .Field("blockBtn", &VideoPlayPanel::blockBtn)
      .Field("gameIcon", &VideoPlayPanel::gameIcon)
      .Field("gameName", &VideoPlayPanel::gameName)
      .Field("gameDesc", &VideoPlayPanel::gameDesc)
      .Field("playBtn", &VideoPlayPanel::playBtn)
      .Field("playText", &VideoPlayPanel::playText);
}

void VideoPlayPanel::SetData(const MoreGame::DisplayInterstitialModel& record, std::function<void()> finished,
                             std::function<void()> skip, std::function<void()> play) {
  model = record;
  videoUrl = record.videoUrl;
  if (eng::VideoPlayer* player = video.Get()) {
    // The handler from an earlier SetData is removed first, so one playback error is not handled
    // twice.
    player->Failed().Remove(mErrorHandler);
    eng::Ref<VideoPlayPanel> self(this);
    mErrorHandler = player->Failed().Add([self](eng::VideoPlayer&, int code) {
      if (VideoPlayPanel* panel = self.Get()) panel->OnVideoError(code);
    });
    const eng::Files* files = GetRuntime().GetServices().Find<eng::Files>();
    // The file is looked for under its full path but given to the player under its short one. If
    // it is not there, the player is given no path and not started here; should its length stay 0,
    // the 30 s fallback in OnFrame ends the stage.
    if (!videoUrl.empty() && files && files->Exists(MoreGame::PromoteManager::GetVideoFullLocalPath(videoUrl))) {
      videoUrl = MoreGame::PromoteManager::GetVideoShortLocalPath(videoUrl);
      player->SetPath(videoUrl);
      player->Play();
    }
  }
  SetText(gameName, record.gameName);
  SetText(gameDesc, record.gameDesc);
  interstitial::ShowFromCache(gameIcon.Get(), record.gameIconUrl);
  onVideoFinished = std::move(finished);
  onClickSkip = std::move(skip);
  onClickPlay = std::move(play);
  interstitial::Report(record, MoreGame::C::AD_ACTION_SHOW, true);
  videoSkipDelay = record.videoSkipDelay;
  // OnFrame does not count down until this is set, by which time the actions and the skip delay
  // are in place.
  isInited = true;
}

void VideoPlayPanel::OnStart() {
  startTime = GetRuntime().GetClock().RealTimeSinceStartup();
  // Matches kShownLength, the length used if the real one never becomes known.
  SetText(timeText, "30");
  SetText(skipText, I18N::Get("SKIP"));
  SetText(playText, I18N::Get("TAP_TO_PLAY"));
  SetShown(soundBtnMark, false);
  // Both ways out start hidden; OnFrame reveals one of them after the delay.
  SetShown(skipBtn, false);
  SetShown(closeBtn, false);
  eng::Ref<VideoPlayPanel> self(this);
  interstitial::OnTap(blockBtn, false, [self] {
    VideoPlayPanel* panel = self.Get();
    if (panel && panel->onClickPlay) panel->onClickPlay();
  });
  // Skip and close share one action; which button appears depends on the record.
  const auto skip = [self] {
    VideoPlayPanel* panel = self.Get();
    if (panel && panel->onClickSkip) panel->onClickSkip();
  };
  interstitial::OnTap(skipBtn, true, skip);
  interstitial::OnTap(closeBtn, true, skip);
  interstitial::OnTap(soundBtn, true, [self] {
    VideoPlayPanel* panel = self.Get();
    eng::Graphic* mark = panel ? panel->soundBtnMark.Get() : nullptr;
    if (!mark) return;
    // The mark's visibility is the mute state itself: a hidden mark means sound is on, so the tap
    // mutes and shows it. Without a mark the tap does nothing.
    const bool muted = !mark->GetObject().ActiveSelf();
    mark->GetObject().SetActive(muted);
    if (eng::VideoPlayer* player = panel->video.Get()) player->SetMute(muted);
  });
}

void VideoPlayPanel::OnFrame() {
  const float now = GetRuntime().GetClock().RealTimeSinceStartup();
  if (duration == 0) {
    // The length is asked for in each frame until it is not 0: 15000 ms gives 15.0 s. The frame
    // that finds it returns, and counting begins with the next one.
    if (eng::VideoPlayer* player = video.Get()) duration = float(player->LengthMs()) / 1000.0f;
    // A length that never comes still ends the countdown the panel shows.
    if (duration == 0 && now - startTime < kShownLength) return;
    // Set once 30 s have passed since the start, so the next counted frame is already past the
    // length and finishes the stage.
    if (duration == 0) duration = kShownLength;
    return;
  }
  if (!isInited) return;
  t = now - startTime;
  if (t <= duration) {
    // Rounded down to whole seconds: with a length of 15 s and t at 4.2, the remaining 10.8 shows
    // as "10".
    SetText(timeText, std::to_string(static_cast<int>(std::floor(duration - t))));
  } else {
    if (onVideoFinished) onVideoFinished();
    SetText(timeText, "0");
  }
  // A delay of 0 shows the button in the first counted frame. Without a record, or when it allows
  // no skip, the close button is the one shown.
  if (t >= videoSkipDelay) {
    const bool skippable = model && model->isShowSkip;
    SetShown(skippable ? skipBtn : closeBtn, true);
  }
}

// The failure message goes out before the skip action, which in InterstitialVideoPanel announces a
// stop of its own, so the framework hears 121 and then 120.
void VideoPlayPanel::OnVideoError(int code) {
  interstitial::Announce(interstitial::kFailure);
  if (onClickSkip) onClickSkip();
  eng::LogError("Video Play Error===>" + std::to_string(code));
}
