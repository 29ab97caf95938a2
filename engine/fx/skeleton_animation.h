#pragma once
// The headless 2D skeletal player: named animations of its skeleton data on numbered
// tracks, each with a track time that grows on game time (times the player's time scale)
// in the per-frame hook, plus the skeleton colour (its alpha shows or hides the drawing).
//
// An animation completes each time its track time reaches a multiple of its duration when
// looping, once at the end otherwise (it then holds its last pose and stays on the track).
// Completion handlers run on the main thread during the player's per-frame step, one call
// per completion.
//
// Content: "skeletonData" (a skeleton resource path), "animationName" (started on track 0
// once the object is made), "loop", "timeScale", "color".

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/core/multicast.h"
#include "engine/fx/skeleton_data.h"
#include "engine/math/types.h"
#include "engine/res/asset.h"

namespace eng {

// The state record of one animation on one track.
struct TrackEntry {
  int track = 0;
  std::string animation;
  float duration = 0;
  bool loop = false;
  float time = 0;  // track time, seconds since it was set (grows past the duration)
  int completions = 0;
  std::uint64_t serial = 0;  // tells apart two settings of the same animation
  // Seconds into the animation.
  float AnimationTime() const;
};

class SkeletonAnimation : public Component {
  ENG_COMPONENT(SkeletonAnimation, Component)
 public:
  static void Describe(TypeBuilder<SkeletonAnimation>& b);

  SkeletonData* Data() const { return data_.Get(); }
  // Clears every track, then starts the initial animation ("animationName") if there is one.
  void SetSkeletonData(SkeletonData* data);

  // Track 0's animation, empty when the track is empty.
  const std::string& AnimationName() const;
  // The same name again changes nothing; empty clears track 0; another name plays on
  // track 0 with the player's loop flag.
  void SetAnimationName(std::string_view name);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }

  // Plays `name` on `track` from its start. nullptr (and an error naming the skeleton and
  // the animation) when there is no such animation or the track is negative.
  const TrackEntry* SetAnimation(int track, std::string_view name, bool loop);
  void ClearTrack(int track);
  void ClearTracks();
  // The track's entry, or nullptr when it is empty.
  const TrackEntry* Current(int track) const;

  float TimeScale() const { return time_scale_; }
  void SetTimeScale(float scale) { time_scale_ = scale; }
  eng::Color Color() const { return color_; }
  void SetColor(eng::Color rgba) { color_ = rgba; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }

  Multicast<const TrackEntry&>& Completed() { return completed_; }

  // Advances every track by `dt` game seconds (times the time scale).
  void Step(float dt);

 protected:
  void OnCreate() override;
  void OnFrame() override;

 private:
  std::string initial_animation_;
  bool loop_ = false;
  float time_scale_ = 1;
  eng::Color color_{1, 1, 1, 1};
  AssetRef<SkeletonData> data_;
  std::vector<TrackEntry> tracks_;  // an empty animation name marks an empty track
  std::uint64_t next_serial_ = 1;
  Multicast<const TrackEntry&> completed_;
};

}  // namespace eng
