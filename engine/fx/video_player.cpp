/*
 * Runs playback as a few state flags and a clock. Prepare and Play only raise opening_; the next
 * Step finds the length through Open, and later steps advance time_ to the end. playing_ and
 * paused_ are never both set. Events fire as the last act of a step, so handlers see the settled
 * state.
 */
#include "engine/fx/video_player.h"

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/fx/fx_system.h"
#include "engine/res/asset_field.h"

namespace eng {

void VideoPlayer::Describe(TypeBuilder<VideoPlayer>& b) {
  b.Field("path", &VideoPlayer::path_)
      .Field("clip", &VideoPlayer::clip_)
      .Field("playOnAwake", &VideoPlayer::play_on_awake_)
      .Field("looping", &VideoPlayer::looping_)
      .Field("mute", &VideoPlayer::mute_);
  b.Method("Play", &VideoPlayer::Play).Method("Pause", &VideoPlayer::Pause).Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::SetPath(std::string path) {
  if (path == path_) return;
  path_ = std::move(path);
  Forget();
}

void VideoPlayer::SetClip(VideoClip* clip) {
  if (clip == clip_.Get()) return;
  clip_ = AssetRef<VideoClip>(clip);
  Forget();
}

// Drops what belongs to the old video, including an open still waiting, so the new source needs
// its own Prepare or Play. Settings such as looping_ stay.
void VideoPlayer::Forget() {
  opening_ = prepared_ = play_when_prepared_ = playing_ = paused_ = false;
  time_ = 0;
  length_ms_ = 0;
  error_code_ = 0;
}

void VideoPlayer::Prepare() {
  if (prepared_ || opening_) return;
  opening_ = true;
  error_code_ = 0;
}

void VideoPlayer::Play() {
  if (!prepared_) {
    play_when_prepared_ = true;
    Prepare();
    return;
  }
  if (!playing_ && !paused_) time_ = 0;  // after a stop or the end
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  // opening_ is left alone: a pending open still completes and fires its event, but playback no
  // longer follows.
  playing_ = paused_ = play_when_prepared_ = false;
  time_ = 0;
}

void VideoPlayer::Open() {
  // Cleared first, because Prepare returns early while it is set and a handler of the failed event
  // may want to try again.
  opening_ = false;
  const VideoInfo* info = FxSystem::Of(GetRuntime()).Videos().Find(path_);
  const VideoInfo from_clip{clip_ ? clip_->LengthMs() : 0, 0};
  // The clip wins even when the library knows the path. from_clip lives to the end of the
  // function, so the pointer to it holds.
  if (clip_) info = &from_clip;
  int error = info ? info->error_code : kErrorNotFound;
  if (error != 0) {
    play_when_prepared_ = false;
    error_code_ = error;
    GetRuntime().GetLog().Write(LogLevel::Error,
                                "VideoPlayer on " + GetName() + ": cannot open \"" + path_ + "\" (error " +
                                    std::to_string(error) + ")",
                                GetName());
    failed_event_.Invoke(*this, error);
    return;
  }
  length_ms_ = info->length_ms;
  prepared_ = true;
  if (play_when_prepared_) {
    play_when_prepared_ = false;
    playing_ = true;
    time_ = 0;
  }
  prepared_event_.Invoke(*this);
}

void VideoPlayer::Step(float dt) {
  if (opening_) {
    Open();  // the new video's time starts at the next step
    return;
  }
  if (!playing_ || dt <= 0) return;
  time_ += dt;
  float length = Length();
  if (time_ < length) return;
  // Subtracting keeps the overshoot: 2.25 s into a 2 s video becomes 0.25 s. A length of 0 must
  // take the other branch, as subtracting 0 would never end.
  if (looping_ && length > 0) {
    while (time_ >= length) time_ -= length;
  } else {
    time_ = length;
    playing_ = false;
  }
  ended_event_.Invoke(*this);
}

void VideoPlayer::OnEnable() {
  if (play_on_awake_ && (clip_ || !path_.empty()) && !playing_) Play();
}

void VideoPlayer::OnFrame() { Step(GetRuntime().GetClock().UnscaledDeltaTime()); }

}  // namespace eng
