#pragma once
// VideoPlayPanel: the playing stage of a video interstitial. It counts down from the video's
// length ("30" until the length is known; when it never becomes known, the shown 30 s serve as
// the length), offers the skip button after the skip delay when the record allows skipping and
// a close after the same delay when it does not, mutes on request, and turns a tap on the video
// into the play action. The end of the countdown calls onVideoFinished; a playback error sends
// the failure message and skips.

#include <functional>
#include <optional>
#include <string>

#include "engine/canvas/canvas_text.h"
#include "engine/fx/video_player.h"
#include "services/more_game/web_image.h"
#include "services/promote/promote_models.h"

class VideoPlayPanel : public eng::Component {
  ENG_COMPONENT(VideoPlayPanel, eng::Component)
 public:
  static constexpr float kShownLength = 30.0f;

  static void Describe(eng::TypeBuilder<VideoPlayPanel>& b);

  eng::Ref<eng::VideoPlayer> video;
  eng::Ref<eng::Graphic> timeBtn;
  eng::Ref<eng::CanvasText> timeText;
  eng::Ref<eng::Graphic> soundBtn;
  eng::Ref<eng::Graphic> soundBtnMark;  // shown while the sound is off
  eng::Ref<eng::Graphic> skipBtn;
  eng::Ref<eng::CanvasText> skipText;
  eng::Ref<eng::Graphic> closeBtn;  // the way out when the record allows no skip
  eng::Ref<eng::Graphic> blockBtn;  // over the video
  eng::Ref<WebImage> gameIcon;
  eng::Ref<eng::CanvasText> gameName;
  eng::Ref<eng::CanvasText> gameDesc;
  eng::Ref<eng::Graphic> playBtn;
  eng::Ref<eng::CanvasText> playText;

  float duration = 0;
  float startTime = 0;
  float t = 0;
  std::string videoUrl;
  float videoSkipDelay = 0;
  bool isInited = false;
  std::optional<MoreGame::DisplayInterstitialModel> model;
  std::function<void()> onVideoFinished;
  std::function<void()> onClickSkip;
  std::function<void()> onClickPlay;

  void SetData(const MoreGame::DisplayInterstitialModel& record, std::function<void()> finished,
               std::function<void()> skip, std::function<void()> play);

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void OnVideoError(int code);
  std::uint64_t mErrorHandler = 0;
};
