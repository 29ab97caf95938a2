/*
 * Schedules calls in reusable slots of entries_, each linked into its owner's list; calls with a
 * method name also join a list for that owner and name. A heap of (due, seq) items tells RunDue
 * which call comes next. Cancelling frees the slot at once but leaves its heap item behind, to be
 * recognised later by its seq. The times given as `now` to the adding methods and to RunDue must
 * come from one clock, since they are compared directly.
 */
#include "engine/sched/delayed_calls.h"

#include <algorithm>

namespace eng {
namespace {
// Min-heap on (due, seq).
bool Later(const auto& a, const auto& b) {
  // The standard heap functions keep the largest item in front, so the test is reversed to bring
  // up the earliest. At equal due times, seq 5 comes before seq 7.
  return a.due != b.due ? a.due > b.due : a.seq > b.seq;
}
}  // namespace

std::size_t DelayedCalls::NameHash::operator()(const NameView& k) const {
  std::size_t h = std::hash<std::string_view>()(k.name);
  for (std::uint32_t part : {k.owner.store, k.owner.slot, k.owner.generation})
    h ^= part + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// The entry's owner and name must be set already, as they form the key. A new entry goes to the
// head of its list, so each list runs from newest to oldest.
void DelayedCalls::LinkName(std::uint32_t index) {
  Entry& e = entries_[index];
  auto [it, inserted] = by_name_.try_emplace(NameKey{e.owner, e.name}, index);
  if (!inserted) {
    e.name_next = it->second;
    entries_[it->second].name_prev = index;
    it->second = index;
  }
  e.named = true;
}

void DelayedCalls::UnlinkName(std::uint32_t index) {
  Entry& e = entries_[index];
  if (!e.named) return;
  if (e.name_prev != kNone) entries_[e.name_prev].name_next = e.name_next;
  if (e.name_next != kNone) entries_[e.name_next].name_prev = e.name_prev;
  // Only the head is known to the map: its successor takes its place, or the key goes with the
  // last entry. A key without entries would make IsPending report a call that is gone.
  if (e.name_prev == kNone) {
    auto it = by_name_.find(NameView{e.owner, e.name});
    if (e.name_next != kNone)
      it->second = e.name_next;
    else
      by_name_.erase(it);
  }
  e.name_prev = e.name_next = kNone;
  e.named = false;
}

const std::uint32_t* DelayedCalls::FirstNamed(const EntityId& owner, std::string_view name) const {
  auto it = by_name_.find(NameView{owner, name});
  return it == by_name_.end() ? nullptr : &it->second;
}

std::uint32_t DelayedCalls::NewEntry(const EntityId& owner, double due) {
  std::uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  Entry& e = entries_[index];
  // Clears what the slot's last user left, links included. The fresh seq below is what sets the
  // new call apart from a heap item still pointing at this slot.
  e = Entry{};
  e.owner = owner;
  e.due = due;
  e.seq = next_seq_++;
  e.live = true;
  ++live_;
  // Insert hands back the owner's present head when there is one; the new entry is then put in
  // front of it.
  auto [first, inserted] = by_owner_.Insert(owner, index);
  if (!inserted) {
    e.next = *first;
    entries_[*first].prev = index;
    *first = index;
  }
  return index;
}

void DelayedCalls::Push(std::uint32_t index) {
  // The item holds copies of due and seq, so changing an entry's time needs a new seq and another
  // Push.
  heap_.push_back({entries_[index].due, entries_[index].seq, index});
  std::push_heap(heap_.begin(), heap_.end(), [](const HeapItem& a, const HeapItem& b) { return Later(a, b); });
}

void DelayedCalls::Free(std::uint32_t index, bool in_heap) {
  Entry& e = entries_[index];
  if (!e.live) return;
  e.live = false;
  --live_;
  if (e.prev != kNone) entries_[e.prev].next = e.next;
  if (e.next != kNone) entries_[e.next].prev = e.prev;
  if (e.prev == kNone) {
    if (e.next != kNone)
      *by_owner_.Find(e.owner) = e.next;
    else
      by_owner_.Erase(e.owner);
  }
  e.prev = e.next = kNone;
  // Must come before the name is cleared, because unlinking a list's head looks it up by name.
  UnlinkName(index);
  free_.push_back(index);
  e.name.clear();
  e.action = nullptr;
  // The heap item stays until it surfaces (a stale item is recognised by its seq) or the
  // heap is pruned, so that cancelling costs O(1) and cancelled calls do not pile up.
  if (in_heap) {
    ++stale_in_heap_;
    PruneHeap();
  }
}

void DelayedCalls::PruneHeap() {
  // With 64 stale items, a heap of 128 is pruned and one of 129 is not; below 64 nothing is done,
  // however small the heap.
  if (stale_in_heap_ < 64 || stale_in_heap_ * 2 < heap_.size()) return;
  std::erase_if(heap_, [this](const HeapItem& item) {
    const Entry& e = entries_[item.index];
    return !e.live || e.seq != item.seq;
  });
  // Erasing from the middle breaks the heap order, so it is built anew.
  std::make_heap(heap_.begin(), heap_.end(), [](const HeapItem& a, const HeapItem& b) { return Later(a, b); });
  stale_in_heap_ = 0;
}

// A negative delay counts as 0. The call still waits for a RunDue, even when it is due at once.
void DelayedCalls::Add(const EntityId& owner, std::string name, double now, float delay) {
  std::uint32_t i = NewEntry(owner, now + std::max(delay, 0.0f));
  entries_[i].name = std::move(name);
  LinkName(i);
  Push(i);
}

void DelayedCalls::AddRepeating(const EntityId& owner, std::string name, double now, float delay, float period) {
  std::uint32_t i = NewEntry(owner, now + std::max(delay, 0.0f));
  entries_[i].name = std::move(name);
  entries_[i].repeating = true;
  entries_[i].period = std::max(period, 0.0f);
  LinkName(i);
  Push(i);
}

// Not linked by name, so only CancelAll reaches it, not Cancel.
void DelayedCalls::AddAction(const EntityId& owner, double now, float delay, std::function<void()> action) {
  std::uint32_t i = NewEntry(owner, now + std::max(delay, 0.0f));
  entries_[i].action = std::move(action);
  Push(i);
}

template <class F>
void DelayedCalls::ForOwner(const EntityId& owner, F&& f) const {
  const std::uint32_t* first = by_owner_.Find(owner);
  if (!first) return;
  for (std::uint32_t i = *first; i != kNone;) {
    std::uint32_t next = entries_[i].next;  // f may free entry i
    if (f(i)) return;
    i = next;
  }
}

// Each Free takes the head off the list, so the head is asked for again until none is left.
void DelayedCalls::Cancel(const EntityId& owner, std::string_view name) {
  while (const std::uint32_t* first = FirstNamed(owner, name)) Free(*first);
}

void DelayedCalls::CancelAll(const EntityId& owner) {
  while (const std::uint32_t* first = by_owner_.Find(owner)) Free(*first);
}

bool DelayedCalls::IsPending(const EntityId& owner, std::string_view name) const {
  return FirstNamed(owner, name) != nullptr;
}

bool DelayedCalls::IsPending(const EntityId& owner) const {
  bool found = false;
  // Stops at the first call that is not an action: an owner with nothing but internal actions
  // counts as having none pending.
  ForOwner(owner, [&](std::uint32_t i) { return found = !entries_[i].action; });
  return found;
}

bool DelayedCalls::IsRepeating(const EntityId& owner, std::string_view name) const {
  const std::uint32_t* first = FirstNamed(owner, name);
  // One-shot calls of the same name may stand before a repeating one, so the list is walked on
  // until one is found.
  for (std::uint32_t i = first ? *first : kNone; i != kNone; i = entries_[i].name_next)
    if (entries_[i].repeating) return true;
  return false;
}

void DelayedCalls::RunDue(double now) {
  // Calls added or rescheduled during this run get a seq of at least this value and are held back.
  // Without that limit a repeat with period 0 would never let the loop end.
  const std::uint64_t made_before = next_seq_;
  auto later = [](const HeapItem& a, const HeapItem& b) { return Later(a, b); };
  while (!heap_.empty() && heap_.front().due <= now && heap_.front().seq < made_before) {
    std::pop_heap(heap_.begin(), heap_.end(), later);
    HeapItem item = heap_.back();
    heap_.pop_back();
    Entry& e = entries_[item.index];
    // If seq 5 was cancelled and its slot given to seq 9, the item for 5 finds a live entry but
    // the wrong seq.
    if (!e.live || e.seq != item.seq) {  // cancelled, or the slot was reused
      --stale_in_heap_;
      continue;
    }
    EntityId owner = e.owner;
    if (e.repeating) {
      // Rescheduled before the call, so the callback can cancel its own repeat.
      e.due += e.period;
      e.seq = next_seq_++;
      Push(item.index);
      // Copied because the callback may cancel this call, which clears the name, or add calls,
      // which can move entries_.
      std::string name = e.name;
      invoker_(owner, name);
    } else if (e.action) {
      std::function<void()> action = std::move(e.action);
      // Its heap item is already popped, so it must not be counted as stale. The action was moved
      // out first, since Free drops it, and runs with its slot already free.
      Free(item.index, false);
      action();
    } else {
      std::string name = e.name;  // Free looks the name up to unlink it
      Free(item.index, false);
      invoker_(owner, name);
    }
  }
}

std::vector<DelayedCalls::PendingCall> DelayedCalls::Pending() const {
  std::vector<PendingCall> out;
  for (const Entry& e : entries_)
    if (e.live) out.push_back({e.owner, e.action ? std::string("(internal)") : e.name, e.due, e.period, e.repeating});
  // Sorted by due time alone; calls due at the same time come in no set order.
  std::sort(out.begin(), out.end(), [](const PendingCall& a, const PendingCall& b) { return a.due < b.due; });
  return out;
}

}  // namespace eng
