#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <exception>

namespace eng {
template <class F>
void TweenManager::Guard(Tween& t, const char* what, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    t.Fail(what, e.what());
  } catch (...) {
    t.Fail(what, "unknown exception");
  }
}

TweenManager::TweenManager(Runtime& runtime) : rt_(runtime) { rt_.AddSystem(this, SystemOrder::Tweens); }

TweenManager::~TweenManager() {
  rt_.RemoveSystem(this);
  // Handles may outlive the runtime; they read as done and reach nothing.
  for (TweenHandle& t : live_) t->Detach();
}

Tween& TweenManager::Timer(float seconds) { return Adopt(std::shared_ptr<Tween>(new Tween(*this, seconds))); }

Sequence& TweenManager::NewSequence() { return Adopt(std::make_shared<Sequence>(*this)); }

Tween& TweenManager::Alpha(TweenProperty<Color> property, float alpha, float duration) {
  if (!property.get || !property.set) return Refuse("an alpha tween needs the colour's getter and setter");
  TweenId target = property.target;
  return MakeValue(AlphaAccess{std::move(property)}, alpha, duration, std::move(target));
}

Tween& TweenManager::Refuse(const std::string& message) {
  rt_.GetLog().Write(LogLevel::Error, message);
  auto t = std::shared_ptr<Tween>(new Tween(*this, 0));
  t->done_ = true;
  t->retired_ = true;
  dirty_ = true;
  live_.push_back(t);
  return *t;
}

// --- the frame ---

void TweenManager::StepTweens() {
  const Clock& clock = rt_.GetClock();
  const float game = clock.DeltaTime();
  const float real = clock.UnscaledDeltaTime();
  sweep_ = false;  // this pass drops the tweens of gone targets itself
  ++busy_;
  for (std::size_t i = 0; i < live_.size(); ++i) {  // tweens made meanwhile step now too
    Tween* t = live_[i].get();
    if (t->done_ || t->parent_) continue;
    const float dt = t->time_base_ == TimeBase::Real ? real : game;
    Guard(*t, "a step", [&] { t->Step(dt); });
  }
  --busy_;
  Compact();
}

void TweenManager::OnEntityDestroyed(const Entity& entity) {
  // The entity still resolves until its slot is freed after this call, and a scan per
  // destroyed entity would make a scene's teardown quadratic: the tweens bound to it are
  // dropped by the next pass instead. Until then no query or control call sees them.
  if (bound_.find(entity.Id()) != bound_.end()) sweep_ = true;
}

bool TweenManager::Running(const Tween& t) const { return !t.done_ && !t.parent_ && t.TargetAlive(); }

void TweenManager::Sweep() {
  if (!sweep_) return;
  sweep_ = false;
  ++busy_;
  for (const TweenHandle& t : live_)
    if (!t->done_ && !t->parent_ && !t->TargetAlive()) t->Drop();
  --busy_;
}

// --- control ---

bool TweenManager::Matches(const Tween& t, const TweenId& key, TweenMatch match) const {
  if (!Running(t)) return false;
  if (match != TweenMatch::Target && t.Id() == key) return true;
  return match != TweenMatch::Id && !t.is_sequence_ && t.Target() == key;
}

template <class F>
int TweenManager::ForEachMatch(const TweenId* key, TweenMatch match, F&& f) {
  if (key && key->IsNone()) return 0;  // "none" is no id and no target
  Sweep();
  int count = 0;
  ++busy_;
  const std::size_t n = live_.size();  // not the tweens that callbacks make meanwhile
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = live_[i].get();
    if (key ? !Matches(*t, *key, match) : !Running(*t)) continue;
    ++count;
    f(*t);
  }
  --busy_;
  Compact();
  return count;
}

int TweenManager::Kill(const TweenId& key, TweenMatch match, bool complete) {
  return ForEachMatch(&key, match, [&](Tween& t) {
    Guard(t, complete ? "completing" : "a kill", [&] { t.KillNow(complete); });
  });
}

int TweenManager::KillAll(bool complete) {
  return ForEachMatch(nullptr, TweenMatch::IdOrTarget, [&](Tween& t) {
    Guard(t, complete ? "completing" : "a kill", [&] { t.KillNow(complete); });
  });
}

int TweenManager::KillWhere(const std::function<bool(const Tween&)>& pred, bool complete) {
  int count = 0;
  ForEachMatch(nullptr, TweenMatch::IdOrTarget, [&](Tween& t) {
    if (!pred(t)) return;
    ++count;
    Guard(t, complete ? "completing" : "a kill", [&] { t.KillNow(complete); });
  });
  return count;
}

void TweenManager::KillOne(Tween& t, bool complete) {
  ++busy_;
  Guard(t, complete ? "completing" : "a kill", [&] { t.KillNow(complete); });
  --busy_;
  Compact();
}

int TweenManager::Pause(const TweenId& key, TweenMatch match) {
  return ForEachMatch(&key, match, [](Tween& t) { t.paused_ = true; });
}
int TweenManager::Play(const TweenId& key, TweenMatch match) {
  return ForEachMatch(&key, match, [](Tween& t) { t.paused_ = false; });
}
int TweenManager::PauseAll() {
  return ForEachMatch(nullptr, TweenMatch::IdOrTarget, [](Tween& t) { t.paused_ = true; });
}
int TweenManager::PlayAll() {
  return ForEachMatch(nullptr, TweenMatch::IdOrTarget, [](Tween& t) { t.paused_ = false; });
}

bool TweenManager::IsTweening(const TweenId& key, TweenMatch match) const {
  if (key.IsNone()) return false;
  return std::any_of(live_.begin(), live_.end(), [&](const TweenHandle& t) { return Matches(*t, key, match); });
}

std::vector<TweenManager::Info> TweenManager::Live() const {
  std::vector<Info> out;
  for (const TweenHandle& t : live_)
    if (Running(*t)) out.push_back(Info{t->Id(), t->Target(), t->Progress(), !t->paused_, t->is_sequence_});
  return out;
}

std::size_t TweenManager::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [this](const TweenHandle& t) { return Running(*t); }));
}

// --- bookkeeping ---

void TweenManager::Bind(const TweenId& target, int delta) {
  const EntityId* entity = target.AsEntity();
  if (!entity) return;
  int& count = bound_[*entity];
  count += delta;
  if (count <= 0) bound_.erase(*entity);
}

void TweenManager::Rebind(const TweenId& from, const TweenId& to) {
  Bind(to, +1);
  Bind(from, -1);
}

void TweenManager::Retired(Tween& t) {
  Bind(t.Target(), -1);
  dirty_ = true;
}

void TweenManager::Unlist(Tween& t) {
  Bind(t.Target(), -1);
  dirty_ = true;
}

void TweenManager::Compact() {
  if (busy_ > 0 || !dirty_) return;
  dirty_ = false;
  // In place and in order; the finished ones are let go only afterwards, since their
  // callbacks' captures may reach back into the manager as they are destroyed.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (live_[i]->done_ || live_[i]->parent_)
      graveyard_.push_back(std::move(live_[i]));
    else if (kept++ != i)
      live_[kept - 1] = std::move(live_[i]);
  }
  live_.resize(kept);
  ++busy_;
  graveyard_.clear();
  --busy_;
}

void TweenManager::Deliver(Object* receiver, const std::string& method, const eng::Value& arg) {
  if (receiver) rt_.SendMessage(receiver, method, arg, receiver->ActiveInHierarchy());
}

}  // namespace eng
