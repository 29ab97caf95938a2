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
  ++stale_;
  live_.push_back(t);
  return *t;
}

// --- the frame ---

void TweenManager::StepTweens() {
  const Clock& clock = rt_.GetClock();
  const float game = clock.DeltaTime();
  const float real = clock.UnscaledDeltaTime();
  gone_.clear();  // this pass drops the tweens of gone targets itself
  ++busy_;
  for (std::size_t i = 0; i < live_.size(); ++i) {  // tweens made meanwhile step now too
    Tween* t = live_[i].get();
    if (t->done_ || t->parent_) continue;
    const float dt = t->time_base_ == TimeBase::Real ? real : game;
    Guard(*t, "a step", [&] { t->Step(dt); });
  }
  --busy_;
  Compact(true);
}

void TweenManager::OnEntityDestroyed(const Entity& entity) {
  // The entity still resolves until its slot is freed after this call: the tweens bound
  // to it are dropped by the next pass instead. Until then no query or control call sees
  // them.
  if (bound_.find(entity.Id()) != bound_.end()) gone_.push_back(entity.Id());
}

bool TweenManager::Running(const Tween& t) const { return !t.done_ && !t.parent_ && t.TargetAlive(); }

void TweenManager::Sweep() {
  if (gone_.empty()) return;
  std::vector<EntityId> gone;
  gone.swap(gone_);
  ++busy_;
  for (const EntityId& id : gone) {
    if (Resolve(id)) {  // still being torn down
      gone_.push_back(id);
      continue;
    }
    for (const TweenHandle& t : Indexed(TweenId(id)))
      if (!t->done_ && !t->parent_ && !t->TargetAlive()) t->Drop();
  }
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
  if (key) {
    // Only the tweens listed under the key now, not those that callbacks make meanwhile.
    for (const TweenHandle& t : Indexed(*key)) {
      if (!Matches(*t, *key, match)) continue;
      ++count;
      f(*t);
    }
  } else {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Tween* t = live_[i].get();
      if (!Running(*t)) continue;
      ++count;
      f(*t);
    }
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
  auto it = index_.find(key);
  if (it == index_.end()) return false;
  for (const Tween::KeyLink* l = it->second; l; l = l->next)
    if (Matches(*l->tween, key, match)) return true;
  return false;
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
  Unindex(t.id_link_);
  Unindex(t.target_link_);
  ++stale_;
}

void TweenManager::Unlist(Tween& t) {
  Bind(t.Target(), -1);
  Unindex(t.id_link_);
  Unindex(t.target_link_);
  ++stale_;
}

void TweenManager::Index(Tween& t, Tween::KeyLink& link, const TweenId& key) {
  Unindex(link);
  if (key.IsNone()) return;
  auto [it, inserted] = index_.try_emplace(key, &link);
  link.tween = &t;
  link.chain = &*it;
  if (inserted) return;
  link.next = it->second;
  it->second->prev = &link;
  it->second = &link;
}

void TweenManager::Unindex(Tween::KeyLink& link) {
  if (!link.chain) return;
  // Entries of an unordered_map keep their address while the map grows.
  auto* entry = static_cast<std::pair<const TweenId, Tween::KeyLink*>*>(link.chain);
  if (link.prev) link.prev->next = link.next;
  if (link.next) link.next->prev = link.prev;
  if (entry->second == &link) {
    if (link.next) {
      entry->second = link.next;
    } else {
      const TweenId key = entry->first;  // erase must not read the key it destroys
      index_.erase(key);
    }
  }
  link.prev = link.next = nullptr;
  link.chain = nullptr;
}

void TweenManager::Reindex(Tween& t, Tween::KeyLink& link, const TweenId& key) { Index(t, link, key); }

std::vector<TweenHandle> TweenManager::Indexed(const TweenId& key) const {
  std::vector<TweenHandle> out;
  auto it = index_.find(key);
  if (it == index_.end()) return out;
  for (const Tween::KeyLink* l = it->second; l; l = l->next) out.push_back(l->tween->Handle());
  std::sort(out.begin(), out.end(), [](const TweenHandle& a, const TweenHandle& b) { return a->seq_ < b->seq_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());  // listed by id and by target
  return out;
}

void TweenManager::Compact(bool all) {
  if (busy_ > 0 || stale_ == 0) return;
  if (!all && stale_ * 2 < live_.size()) return;
  stale_ = 0;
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
