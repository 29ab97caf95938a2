#pragma once
// The headless video player: a file path (relative to the data folder) whose length the
// runtime's video library knows. Opening takes one step: at the player's first per-frame
// step after Prepare or Play the length becomes known (0 until then) and the prepared
// event fires, or, for a path the library does not know or knows as broken, the error
// event fires with its code. Playback time then grows on real (unscaled) time, as video
// does on a phone, and reaching the end fires the end event (at each loop point when
// looping; otherwise it stops at the end). Events are handlers called on the main thread
// during that step. A player plays on awake unless told otherwise.
//
// A player may instead be given a movie of the content ("clip", a video resource): it then
// plays that movie, whose length the clip holds, and the path is not read.

#include <string>

#include "engine/core/component.h"
#include "engine/core/multicast.h"
#include "engine/fx/video_clip.h"
#include "engine/res/asset.h"

namespace eng {

class VideoPlayer : public Component {
  ENG_COMPONENT(VideoPlayer, Component)
 public:
  static constexpr int kErrorNotFound = 404;

  static void Describe(TypeBuilder<VideoPlayer>& b);

  const std::string& Path() const { return path_; }
  // Another path stops the player and forgets the length.
  void SetPath(std::string path);
  VideoClip* Clip() const { return clip_.Get(); }
  // Another clip stops the player and forgets the length, as another path does.
  void SetClip(VideoClip* clip);
  bool PlayOnAwake() const { return play_on_awake_; }
  void SetPlayOnAwake(bool play) { play_on_awake_ = play; }
  bool Looping() const { return looping_; }
  void SetLooping(bool looping) { looping_ = looping; }
  bool Mute() const { return mute_; }
  void SetMute(bool mute) { mute_ = mute; }

  // Opens the file (nothing when prepared or already opening).
  void Prepare();
  // Opens the file if needed and plays once prepared; continues a pause; from the start
  // after Stop or the end.
  void Play();
  void Pause();
  // Back to time 0, not playing; stays prepared.
  void Stop();

  bool IsPrepared() const { return prepared_; }
  bool IsPlaying() const { return playing_; }
  bool IsPaused() const { return paused_; }
  // Seconds into the video.
  float Time() const { return time_; }
  // The length, 0 until it is known.
  float Length() const { return static_cast<float>(length_ms_) / 1000.0f; }
  int LengthMs() const { return length_ms_; }
  // The code of the last error, 0 when there was none.
  int ErrorCode() const { return error_code_; }

  Multicast<VideoPlayer&>& Prepared() { return prepared_event_; }
  Multicast<VideoPlayer&>& Ended() { return ended_event_; }
  Multicast<VideoPlayer&, int>& Failed() { return failed_event_; }

  // Advances by `dt` real seconds (the per-frame hook does it with the frame's real delta).
  void Step(float dt);

 protected:
  void OnEnable() override;
  void OnFrame() override;

 private:
  void Open();

  void Forget();

  std::string path_;
  AssetRef<VideoClip> clip_;
  bool play_on_awake_ = true;
  bool looping_ = false;
  bool mute_ = false;

  bool opening_ = false;
  bool prepared_ = false;
  bool play_when_prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  int length_ms_ = 0;
  int error_code_ = 0;
  Multicast<VideoPlayer&> prepared_event_;
  Multicast<VideoPlayer&> ended_event_;
  Multicast<VideoPlayer&, int> failed_event_;
};

}  // namespace eng
