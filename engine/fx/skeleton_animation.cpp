/*
 * Plays animations as clocks on tracks. SetAnimation copies the name and duration from the
 * skeleton data into a fresh entry, and Step adds scaled time to each filled entry and raises
 * Completed for the ends it passes. Handlers may replace tracks or destroy the player during that
 * loop, so Step checks a reference to itself and the entry's serial after each call.
 */
#include "engine/fx/skeleton_animation.h"

#include <cmath>

#include "engine/core/check.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/res/asset_field.h"

namespace eng {

float TrackEntry::AnimationTime() const {
  if (duration <= 0) return 0;
  // With duration 2 and time 5, a looping entry is at 1 and a single one holds at 2.
  return loop ? std::fmod(time, duration) : std::min(time, duration);
}

void SkeletonAnimation::Describe(TypeBuilder<SkeletonAnimation>& b) {
  b.Field("skeletonData", &SkeletonAnimation::data_)
      .Field("animationName", &SkeletonAnimation::initial_animation_)
      .Field("loop", &SkeletonAnimation::loop_)
      .Field("timeScale", &SkeletonAnimation::time_scale_)
      .Field("color", &SkeletonAnimation::color_);
}

void SkeletonAnimation::OnCreate() {
  // Content sets the skeleton and the initial animation as fields; start it as a set-up would.
  if (data_ && tracks_.empty() && !initial_animation_.empty()) SetAnimation(0, initial_animation_, loop_);
}

void SkeletonAnimation::SetSkeletonData(SkeletonData* data) {
  data_ = AssetRef<SkeletonData>(data);
  // The old entries carry names and durations of the previous skeleton.
  tracks_.clear();
  if (data && !initial_animation_.empty()) SetAnimation(0, initial_animation_, loop_);
}

const std::string& SkeletonAnimation::AnimationName() const {
  // Static, so the returned reference outlives the call when the track is empty.
  static const std::string kNone;
  const TrackEntry* entry = Current(0);
  return entry ? entry->animation : kNone;
}

void SkeletonAnimation::SetAnimationName(std::string_view name) {
  // A finished single animation is still on its track, so naming it again does not restart it;
  // SetAnimation does.
  if (name == AnimationName()) return;
  if (name.empty())
    ClearTrack(0);
  else
    SetAnimation(0, name, loop_);
}

// The returned entry lives in tracks_, so keep the pointer no longer than the next change to the
// tracks.
const TrackEntry* SkeletonAnimation::SetAnimation(int track, std::string_view name, bool loop) {
  const SkeletonData* data = data_.Get();
  std::string where = "SkeletonAnimation on " + GetName() + ": ";
  if (!Check(track >= 0, where + "no track " + std::to_string(track))) return nullptr;
  if (!Check(data != nullptr, where + "no skeleton data to play \"" + std::string(name) + "\" from")) return nullptr;
  const SkeletonAnimationInfo* info = data->FindAnimation(name);
  if (!Check(info != nullptr, where + "the skeleton " + data->GetName() + " has no animation \"" + std::string(name) + "\""))
    return nullptr;
  // Setting track 3 on an empty list makes four slots, with 0 to 2 left empty.
  if (tracks_.size() <= static_cast<std::size_t>(track)) tracks_.resize(static_cast<std::size_t>(track) + 1);
  TrackEntry& entry = tracks_[static_cast<std::size_t>(track)];
  entry = TrackEntry{track, info->name, info->duration, loop, 0, 0, next_serial_++};
  return &entry;
}

void SkeletonAnimation::ClearTrack(int track) {
  // The slot stays, so other tracks keep their numbers. Its serial becomes 0, which differs from
  // those given out from 1 upwards, so Step notices the clearing.
  if (track >= 0 && static_cast<std::size_t>(track) < tracks_.size()) tracks_[static_cast<std::size_t>(track)] = TrackEntry{};
}

void SkeletonAnimation::ClearTracks() { tracks_.clear(); }

const TrackEntry* SkeletonAnimation::Current(int track) const {
  if (track < 0 || static_cast<std::size_t>(track) >= tracks_.size()) return nullptr;
  const TrackEntry& entry = tracks_[static_cast<std::size_t>(track)];
  return entry.animation.empty() ? nullptr : &entry;
}

namespace {
// How many completions moving from `before` to `after` passes.
int Completions(const TrackEntry& e, float before, float after) {
  // With no length to cross, a looping entry completes once per step and a single one only once in
  // all.
  if (e.duration <= 0) return e.loop || e.completions == 0 ? 1 : 0;
  if (!e.loop) return before < e.duration && after >= e.duration ? 1 : 0;
  // With duration 2, going from 1.5 to 6.5 passes 2, 4 and 6: 3 - 0 = 3 completions.
  return static_cast<int>(std::floor(after / e.duration) - std::floor(before / e.duration));
}
}  // namespace

void SkeletonAnimation::Step(float dt) {
  float advance = dt * time_scale_;
  // Written as a negation so that NaN is rejected too; a zero or negative time scale holds the
  // tracks still.
  if (!(advance > 0)) return;
  Ref<SkeletonAnimation> self(this);
  for (std::size_t i = 0; i < tracks_.size(); ++i) {
    TrackEntry& entry = tracks_[i];
    if (entry.animation.empty()) continue;
    float before = entry.time;
    entry.time += advance;
    int n = Completions(entry, before, entry.time);
    std::uint64_t serial = entry.serial;
    for (int k = 0; k < n; ++k) {
      // Indexed anew on each pass, because a handler may have grown tracks_ and left the entry
      // reference dangling.
      ++tracks_[i].completions;
      TrackEntry seen = tracks_[i];  // a handler may replace or clear the track
      completed_.Invoke(seen);
      // self is tested first, since tracks_ is gone with the player. A changed serial means the
      // remaining completions belong to an animation no longer on this track.
      if (!self || i >= tracks_.size() || tracks_[i].serial != serial) break;
    }
    if (!self) return;
  }
}

void SkeletonAnimation::OnFrame() { Step(GetRuntime().GetClock().DeltaTime()); }

}  // namespace eng
