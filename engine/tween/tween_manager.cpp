/*
 * Owns the live tweens, steps them each frame, and finds them by id or target for the control
 * calls. live_ holds the owning handles, while entity_index_ and index_ hold the first link of
 * each key's chain, which runs through the tweens themselves. A retiring tween leaves its chains
 * at once, but its handle moves to graveyard_ and may leave a hole in live_. busy_ counts the
 * passes under way, and Compact frees tweens and closes holes only when it is 0.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <exception>
#include <tuple>

namespace eng {
// The throw ends here, so the --busy_ that follows a guarded call still runs.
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
  for (TweenHandle& t : live_)
    if (t) t->Detach();
}

// make_shared cannot reach the protected constructor; the manager can, as a friend. A plain Tween
// renders nothing, so only its timing and callbacks count.
Tween& TweenManager::Timer(float seconds) { return Adopt(std::shared_ptr<Tween>(new Tween(*this, seconds))); }

Sequence& TweenManager::NewSequence() { return Adopt(std::make_shared<Sequence>(*this)); }

Tween& TweenManager::Alpha(TweenProperty<Color> property, float alpha, float duration) {
  if (!property.get || !property.set) return Refuse("an alpha tween needs the colour's getter and setter");
  // Copied out first, because property is moved from in the next statement.
  TweenId target = property.target;
  return MakeValue(AlphaAccess{std::move(property)}, alpha, duration, std::move(target));
}

// Hands back a tween that is already finished, so that chained option calls have an object to work
// on. It goes straight to the graveyard and lives until the next Compact that finds no pass under
// way, unless a handle holds it.
Tween& TweenManager::Refuse(const std::string& message) {
  rt_.GetLog().Write(LogLevel::Error, message);
  auto t = std::shared_ptr<Tween>(new Tween(*this, 0));
  t->done_ = true;
  t->retired_ = true;
  graveyard_.push_back(t);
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
    // A tween inside a sequence is moved by its parent's Goto; stepping it here as well would
    // advance it twice.
    if (!t || t->done_ || t->parent_) continue;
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
  if (entity_index_.Find(entity.Id())) gone_.push_back(entity.Id());
}

bool TweenManager::Running(const Tween& t) const { return !t.done_ && !t.parent_ && t.TargetAlive(); }

void TweenManager::Sweep() {
  if (gone_.empty()) return;
  std::vector<EntityId> gone;
  // The list is taken out first, since entities that still resolve are put back into gone_ during
  // the loop.
  gone.swap(gone_);
  ++busy_;
  for (const EntityId& id : gone) {
    if (Resolve(id)) {  // still being torn down
      gone_.push_back(id);
      continue;
    }
    // The key may be a tween's id while its target lives on, so TargetAlive decides and not the
    // key alone.
    for (const TweenHandle& t : Indexed(TweenId(id)))
      if (!t->done_ && !t->parent_ && !t->TargetAlive()) t->Drop();
  }
  --busy_;
}

// --- control ---

bool TweenManager::Matches(const Tween& t, const TweenId& key, TweenMatch match) const {
  if (!Running(t)) return false;
  // One chain holds the links by id and by target alike, so which field has to match is settled
  // here.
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
      // Tested at its turn, since a callback earlier in this pass may have ended the tween or
      // changed its key.
      if (!Matches(*t, *key, match)) continue;
      ++count;
      f(*t);
    }
  } else {
    const std::size_t n = live_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Tween* t = live_[i].get();
      if (!t || !Running(*t)) continue;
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
  // Kept apart from the count of ForEachMatch, which also includes the tweens that pred turns
  // down.
  int count = 0;
  ForEachMatch(nullptr, TweenMatch::IdOrTarget, [&](Tween& t) {
    if (!pred(t)) return;
    ++count;
    Guard(t, complete ? "completing" : "a kill", [&] { t.KillNow(complete); });
  });
  return count;
}

void TweenManager::KillOne(Tween& t, bool complete) {
  // Retiring moves the list's handle to the graveyard, and it may be the last one. The raised
  // busy_ keeps it there until KillNow has returned; inside another pass, the outer Compact frees
  // it.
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
  // Nothing is swept here; Matches passes over tweens whose target is gone.
  for (const Tween::KeyLink* l = FirstIndexed(key); l; l = l->next)
    if (Matches(*l->tween, key, match)) return true;
  return false;
}

std::vector<TweenManager::Info> TweenManager::Live() const {
  std::vector<Info> out;
  for (const TweenHandle& t : live_)
    if (t && Running(*t)) out.push_back(Info{t->Id(), t->Target(), t->Progress(), !t->paused_, t->is_sequence_});
  return out;
}

std::size_t TweenManager::LiveCount() const {
  return static_cast<std::size_t>(
      std::count_if(live_.begin(), live_.end(), [this](const TweenHandle& t) { return t && Running(*t); }));
}

// --- bookkeeping ---

void TweenManager::Retired(Tween& t) { Unlist(t); }

void TweenManager::Unlist(Tween& t) {
  Unindex(t.id_link_);
  Unindex(t.target_link_);
  const std::size_t i = t.live_index_;
  // An unlisted tween's index may name another tween's slot, so the pointer is compared as well.
  if (i >= live_.size() || live_[i].get() != &t) return;
  graveyard_.push_back(std::move(live_[i]));
  if (i + 1 == live_.size()) {
    live_.pop_back();
    // Holes before the popped slot go with it: from A, hole, B, removing B leaves only A and takes
    // holes_ from 1 to 0.
    while (!live_.empty() && !live_.back()) {
      live_.pop_back();
      --holes_;
    }
  } else {
    ++holes_;
  }
}

void TweenManager::Index(Tween& t, Tween::KeyLink& link, const TweenId& key) {
  // A link sits in one chain at a time, so it leaves its old key before it joins the new one.
  Unindex(link);
  if (key.IsNone()) return;
  link.tween = &t;
  Tween::KeyLink** first;
  bool made;
  if (const EntityId* entity = key.AsEntity()) {
    std::tie(first, made) = entity_index_.Insert(*entity, &link);
    link.entity = *entity;
  } else {
    auto [it, inserted] = index_.try_emplace(key, &link);
    first = &it->second;
    made = inserted;
    link.chain = &*it;  // entries of an unordered_map keep their address while it grows
  }
  if (made) return;
  // The key already had a chain, so the link becomes its new head. Chains therefore run from the
  // latest link to the oldest.
  link.next = *first;
  (*first)->prev = &link;
  *first = &link;
}

void TweenManager::Unindex(Tween::KeyLink& link) {
  const bool by_entity = link.entity.store != 0;
  if (!by_entity && !link.chain) return;
  if (link.prev) link.prev->next = link.next;
  if (link.next) link.next->prev = link.prev;
  // The index entry points at the head, so removing the head either moves the entry on to the next
  // link or erases the key with its last link.
  if (!link.prev) {  // the first of its chain
    if (by_entity) {
      if (link.next)
        *entity_index_.Find(link.entity) = link.next;
      else
        entity_index_.Erase(link.entity);
    } else {
      auto* entry = static_cast<std::pair<const TweenId, Tween::KeyLink*>*>(link.chain);
      if (link.next) {
        entry->second = link.next;
      } else {
        const TweenId key = entry->first;  // erase must not read the key it destroys
        index_.erase(key);
      }
    }
  }
  link.prev = link.next = nullptr;
  link.chain = nullptr;
  link.entity = EntityId{};
}

const Tween::KeyLink* TweenManager::FirstIndexed(const TweenId& key) const {
  if (const EntityId* entity = key.AsEntity()) {
    Tween::KeyLink* const* first = entity_index_.Find(*entity);
    return first ? *first : nullptr;
  }
  auto it = index_.find(key);
  return it == index_.end() ? nullptr : it->second;
}

void TweenManager::Reindex(Tween& t, Tween::KeyLink& link, const TweenId& key) { Index(t, link, key); }

// The handles keep each tween alive while callbacks run over the result. Sorting by seq_ restores
// the order of listing and puts a tween found twice side by side, as unique needs.
std::vector<TweenHandle> TweenManager::Indexed(const TweenId& key) const {
  std::vector<TweenHandle> out;
  for (const Tween::KeyLink* l = FirstIndexed(key); l; l = l->next) out.push_back(l->tween->Handle());
  std::sort(out.begin(), out.end(), [](const TweenHandle& a, const TweenHandle& b) { return a->seq_ < b->seq_; });
  out.erase(std::unique(out.begin(), out.end()), out.end());  // listed by id and by target
  return out;
}

void TweenManager::Compact(bool all) {
  if (busy_ > 0) return;
  // The finished ones' callbacks' captures may reach back into the manager as they are
  // destroyed (and finish more tweens): take the graveyard each round.
  while (!graveyard_.empty()) {
    doomed_.swap(graveyard_);
    // A capture's destructor may kill more tweens; with busy_ raised, the nested Compact returns
    // instead of touching doomed_ while it is being cleared.
    ++busy_;
    doomed_.clear();
    --busy_;
  }
  // Unless all is set, closing up waits until half the slots are holes: 4 of 10 stay, 5 of 10 are
  // closed.
  if (holes_ == 0 || (!all && holes_ * 2 < live_.size())) return;
  std::size_t kept = 0;
  for (std::size_t i = 0; i < live_.size(); ++i) {
    if (!live_[i]) continue;
    // Unlist finds a tween by this index, so it has to follow each move. The order of the tweens
    // is kept.
    live_[i]->live_index_ = kept;
    if (kept != i) live_[kept] = std::move(live_[i]);
    ++kept;
  }
  live_.resize(kept);
  holes_ = 0;
}

void TweenManager::Deliver(Object* receiver, const std::string& method, const eng::Value& arg) {
  // A receiver that is gone gets no message. The last argument makes a missing method an error
  // only for an active receiver.
  if (receiver) rt_.SendMessage(receiver, method, arg, receiver->ActiveInHierarchy());
}

}  // namespace eng
