#pragma once
// TweenManager: the tweens of one runtime. It is a per-runtime service (`TweenManager::Of(rt)`,
// made on first use, gone with the runtime) plugged into the frame's tween phase, where it
// steps every running tween once; completions run there. Timing rules: tween.h.
//
// Every factory returns the new tween, already running (valid within the call; keep
// Handle() across frames). Transform tweens and shakes are bound to their object, property
// tweens to the property's target; a tween bound to an entity is dropped silently when
// the entity is destroyed. A null object is refused with an error and gives a tween that
// is already done.
//
// Control calls reach outermost tweens only (a tween inside a sequence belongs to it), and
// matching by target reaches only single tweens: sequences have no target. Callbacks may
// make and kill tweens at any time; a tween made during the tween phase takes its first
// (timeless) step in that same phase.

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/entity_table.h"
#include "engine/core/runtime.h"
#include "engine/math/color.h"
#include "engine/math/types.h"
#include "engine/tween/color_tree_tween.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_property.h"
#include "engine/tween/value_tween.h"

namespace eng {

class Camera;

enum class TweenAxis { X = 0, Y = 1, Z = 2 };

// How an Euler rotation tween reaches its end angles.
enum class RotateMode {
  Shortest,  // each angle the short way round (for an absolute end)
  Full,      // by the difference as given: 0 to 720 is two whole turns
};

// Which tweens a control call reaches.
enum class TweenMatch { Id, Target, IdOrTarget };

template <class T>
concept TweenValue = std::is_same_v<T, float> || std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                     std::is_same_v<T, Vec4> || std::is_same_v<T, Color>;

class TweenManager final : public FrameSystem {
 public:
  explicit TweenManager(Runtime& runtime);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  static TweenManager& Of(Runtime& runtime) { return runtime.Service<TweenManager>(); }
  Runtime& GetRuntime() const { return rt_; }

  // --- transforms ---
  Tween& Move(Object* object, Vec3 world, float duration);
  Tween& MoveLocal(Object* object, Vec3 local, float duration);
  Tween& MoveAxis(Object* object, TweenAxis axis, float world, float duration);
  Tween& MoveLocalAxis(Object* object, TweenAxis axis, float local, float duration);
  // Euler degrees (applied z, then x, then y). A relative end always turns as given.
  Tween& Rotate(Object* object, Vec3 world_euler, float duration, RotateMode mode = RotateMode::Shortest);
  Tween& RotateLocal(Object* object, Vec3 local_euler, float duration, RotateMode mode = RotateMode::Shortest);
  // Spherical interpolation, the short way.
  Tween& Rotate(Object* object, Quat world, float duration);
  Tween& RotateLocal(Object* object, Quat local, float duration);
  Tween& MoveRotate(Object* object, Vec3 world_position, Quat world_rotation, float duration);
  // Turns the object to face a world point, as seen from where it stands when it starts.
  Tween& LookAt(Object* object, Vec3 world_point, float duration, Vec3 up = Vec3(0, 1, 0));
  Tween& Scale(Object* object, Vec3 local_scale, float duration);
  Tween& Scale(Object* object, float uniform, float duration);

  // Shakes of the local values around their start, back to the start at the end: about
  // `vibrato` swings a second (at least two), each within `strength` (per axis), turned
  // from the opposite of the last by up to `randomness` degrees (0..180), drawn from the
  // runtime's seedable random source when the shake starts; `fade_out` shrinks them
  // towards the end. Shakes ease linearly unless given an ease.
  Tween& ShakePosition(Object* object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  Tween& ShakePosition(Object* object, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  Tween& ShakeRotation(Object* object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  Tween& ShakeRotation(Object* object, float duration, float strength = 90, int vibrato = 10, float randomness = 90,
                       bool fade_out = true);
  Tween& ShakeScale(Object* object, float duration, Vec3 strength, int vibrato = 10, float randomness = 90,
                    bool fade_out = true);
  Tween& ShakeScale(Object* object, float duration, float strength = 1, int vibrato = 10, float randomness = 90,
                    bool fade_out = true);

  // The colour of every TweenColorTarget component of the object and all below it
  // (inactive ones included), each from its own start colour; bound to the object.
  Tween& ColorWithChildren(Object* root, Color end, float duration);
  // The same for the alpha alone; each keeps its own colour.
  Tween& AlphaWithChildren(Object* root, float alpha, float duration);
  Tween& FieldOfView(Camera* camera, float degrees, float duration);

  // --- properties of other modules' things (tween_property.h) ---
  template <TweenValue T>
  Tween& To(TweenProperty<T> property, std::type_identity_t<T> end, float duration);
  template <TweenValue T>
  Tween& FromTo(TweenProperty<T> property, std::type_identity_t<T> from, std::type_identity_t<T> to, float duration);
  // The alpha of a colour property (the other channels are left as they are at each step).
  Tween& Alpha(TweenProperty<Color> property, float alpha, float duration);

  // --- values bound to nothing ---
  template <TweenValue T>
  Tween& Value(std::type_identity_t<std::function<T()>> get, std::type_identity_t<std::function<void(T)>> set, T end,
               float duration);
  template <TweenValue T>
  Tween& Value(std::type_identity_t<std::function<void(T)>> set, T from, std::type_identity_t<T> to, float duration);
  // Changes nothing: a timer whose OnComplete does the work.
  Tween& Timer(float seconds);
  Sequence& NewSequence();

  // --- control; each returns how many tweens it reached ---
  int Kill(const TweenId& key, TweenMatch match = TweenMatch::IdOrTarget, bool complete = false);
  int Complete(const TweenId& key, TweenMatch match = TweenMatch::IdOrTarget) { return Kill(key, match, true); }
  int KillAll(bool complete = false);
  // Kills every outermost tween for which `pred` holds (sequences included).
  int KillWhere(const std::function<bool(const Tween&)>& pred, bool complete = false);
  int Pause(const TweenId& key, TweenMatch match = TweenMatch::IdOrTarget);
  int Play(const TweenId& key, TweenMatch match = TweenMatch::IdOrTarget);
  int PauseAll();
  int PlayAll();
  // A live tween matches (paused ones included).
  bool IsTweening(const TweenId& key, TweenMatch match = TweenMatch::IdOrTarget) const;

  // --- inspection (tests, traces) ---
  struct Info {
    TweenId id;
    TweenId target;
    float progress;
    bool playing;
    bool sequence;
  };
  std::vector<Info> Live() const;
  std::size_t LiveCount() const;

  // --- the frame ---
  void StepTweens() override;
  void OnEntityDestroyed(const Entity& entity) override;

 private:
  friend class Tween;
  friend class Sequence;

  template <class T>
  T& Adopt(std::shared_ptr<T> tween);
  template <class T, class Access>
  ValueTween<T, Access>& MakeValue(Access access, T end, float duration, TweenId target);
  // A value tween of an object's transform, bound to the object.
  template <class T, class Channel>
  Tween& OnTransform(Object* object, Channel channel, T end, float duration, const char* what);
  // Binds a new tween to `target` and starts running it.
  Tween& Own(std::shared_ptr<Tween> tween, TweenId target);
  // Logs the error and gives a tween that is already done.
  Tween& Refuse(const std::string& message);
  // Outermost, not done, and its target (if an entity) still there.
  bool Running(const Tween& t) const;
  bool Matches(const Tween& t, const TweenId& key, TweenMatch match) const;
  // Drops the tweens of targets destroyed since the last pass.
  void Sweep();
  template <class F>
  int ForEachMatch(const TweenId* key, TweenMatch match, F&& f);
  // Runs one tween's work; what it throws is logged and ends that tween alone.
  template <class F>
  void Guard(Tween& t, const char* what, F&& f);
  void KillOne(Tween& t, bool complete);
  void Retired(Tween& t);
  void Unlist(Tween& t);
  // The index by key: every listed outermost tween under its id and under its target.
  void Index(Tween& t, Tween::KeyLink& link, const TweenId& key);
  void Unindex(Tween::KeyLink& link);
  void Reindex(Tween& t, Tween::KeyLink& link, const TweenId& key);
  // The first link of `key`'s chain, or null.
  const Tween::KeyLink* FirstIndexed(const TweenId& key) const;
  // The listed tweens under `key`, in the order they were made.
  std::vector<TweenHandle> Indexed(const TweenId& key) const;
  // Lets go of finished tweens (outside any pass) and squeezes the holes they left in the
  // list once they make up half of it (or, with `all`, whenever there are any).
  void Compact(bool all = false);
  Entity* Resolve(const EntityId& id) const { return rt_.Store().Resolve(id); }
  void Deliver(Object* receiver, const std::string& method, const eng::Value& arg);

  Runtime& rt_;
  // Outermost tweens, in the order they were made. A tween that finishes (or joins a
  // sequence) leaves a hole (null) at once and goes to the graveyard, so that its memory is
  // free for the next tween as soon as no pass needs it.
  std::vector<TweenHandle> live_;
  std::vector<TweenHandle> graveyard_;
  std::vector<TweenHandle> doomed_;  // the graveyard being let go
  // Key -> first link: entities (the common key) by slot, other keys hashed.
  EntityTable<Tween::KeyLink*> entity_index_;
  std::unordered_map<TweenId, Tween::KeyLink*, TweenIdHash> index_;
  std::vector<EntityId> gone_;  // bound targets destroyed since the last pass
  std::uint64_t next_seq_ = 1;
  std::size_t holes_ = 0;  // null places in live_
  int busy_ = 0;           // inside a pass over live_
};

// --- templates ---

template <class T>
T& TweenManager::Adopt(std::shared_ptr<T> tween) {
  T& t = *tween;
  t.seq_ = next_seq_++;
  Index(t, t.id_link_, t.Id());
  Index(t, t.target_link_, t.Target());
  t.live_index_ = live_.size();
  live_.push_back(std::move(tween));
  return t;
}

template <class T, class Access>
ValueTween<T, Access>& TweenManager::MakeValue(Access access, T end, float duration, TweenId target) {
  auto tween = std::make_shared<ValueTween<T, Access>>(*this, std::move(access), end, duration);
  tween->AssignTarget(std::move(target));
  return Adopt(std::move(tween));
}

template <TweenValue T>
Tween& TweenManager::To(TweenProperty<T> property, std::type_identity_t<T> end, float duration) {
  if (!property.get) return Refuse("a property tween needs a getter to read its start (or use FromTo)");
  TweenId target = property.target;
  return MakeValue(PropertyAccess<T>{std::move(property)}, end, duration, std::move(target));
}

template <TweenValue T>
Tween& TweenManager::FromTo(TweenProperty<T> property, std::type_identity_t<T> from, std::type_identity_t<T> to,
                            float duration) {
  TweenId target = property.target;
  auto& t = MakeValue(PropertyAccess<T>{std::move(property)}, to, duration, std::move(target));
  t.SetFrom(from);
  return t;
}

template <TweenValue T>
Tween& TweenManager::Value(std::type_identity_t<std::function<T()>> get,
                           std::type_identity_t<std::function<void(T)>> set, T end, float duration) {
  return To(TweenProperty<T>{{}, std::move(get), std::move(set)}, end, duration);
}

template <TweenValue T>
Tween& TweenManager::Value(std::type_identity_t<std::function<void(T)>> set, T from, std::type_identity_t<T> to,
                           float duration) {
  return FromTo(TweenProperty<T>{{}, {}, std::move(set)}, from, to, duration);
}

}  // namespace eng
