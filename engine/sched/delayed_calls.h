#pragma once
// Delayed and repeating calls on one clock. Due calls run in due-time order, then in the
// order they were made; a call made while the due calls run waits for the next frame.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/entity_table.h"
#include "engine/core/ref.h"

namespace eng {

// Which time a delayed call follows: game time (the default; frozen at time scale 0) or real
// time, for the few calls that must run while the game stands still.
enum class CallClock { Game, Real };

class DelayedCalls {
 public:
  // Runs a call: the owner's method of that name (or `action` for internal calls).
  using Invoker = std::function<void(const EntityId& owner, const std::string& name)>;
  explicit DelayedCalls(Invoker invoker) : invoker_(std::move(invoker)) {}

  void Add(const EntityId& owner, std::string name, double now, float delay);
  void AddRepeating(const EntityId& owner, std::string name, double now, float delay, float period);
  // Internal calls (timed destruction and the like), tied to an owner's lifetime.
  void AddAction(const EntityId& owner, double now, float delay, std::function<void()> action);

  void Cancel(const EntityId& owner, std::string_view name);
  void CancelAll(const EntityId& owner);
  bool IsPending(const EntityId& owner, std::string_view name) const;
  bool IsPending(const EntityId& owner) const;
  bool IsRepeating(const EntityId& owner, std::string_view name) const;
  std::size_t PendingCount() const { return live_; }

  void RunDue(double now);

  struct PendingCall {
    EntityId owner;
    std::string name;
    double due;
    float period;
    bool repeating;
  };
  std::vector<PendingCall> Pending() const;  // for tests and debugging

 private:
  struct Entry {
    EntityId owner;
    std::string name;
    std::function<void()> action;
    double due = 0;
    float period = 0;
    std::uint64_t seq = 0;
    bool repeating = false;
    bool live = false;
    // The owner's calls form a doubly linked list through the entries, so cancelling
    // one costs O(1) however many the owner has; its calls of one name form another, so
    // cancelling or asking for a name costs what that name has pending.
    std::uint32_t prev = kNone;
    std::uint32_t next = kNone;
    std::uint32_t name_prev = kNone;
    std::uint32_t name_next = kNone;
    bool named = false;  // in its name's list
  };
  static constexpr std::uint32_t kNone = 0xffffffffu;
  struct HeapItem {
    double due;
    std::uint64_t seq;
    std::uint32_t index;
  };
  std::uint32_t NewEntry(const EntityId& owner, double due);
  void Push(std::uint32_t index);
  // `in_heap`: the entry's heap item is still there (a cancel), and goes stale.
  void Free(std::uint32_t index, bool in_heap = true);
  // Drops the stale heap items once they make up half the heap.
  void PruneHeap();

  Invoker invoker_;
  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  std::vector<HeapItem> heap_;
  std::size_t stale_in_heap_ = 0;  // items of cancelled calls
  EntityTable<std::uint32_t> by_owner_;  // owner -> first entry
  // (owner, name) -> the first entry of that name; looked up by a view of the name.
  struct NameKey {
    EntityId owner;
    std::string name;
  };
  struct NameView {
    EntityId owner;
    std::string_view name;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(const NameView& k) const;
    std::size_t operator()(const NameKey& k) const { return (*this)(NameView{k.owner, k.name}); }
  };
  struct NameEqual {
    using is_transparent = void;
    static NameView View(const NameKey& k) { return {k.owner, k.name}; }
    static NameView View(const NameView& k) { return k; }
    bool operator()(const auto& a, const auto& b) const {
      return View(a).owner == View(b).owner && View(a).name == View(b).name;
    }
  };
  std::unordered_map<NameKey, std::uint32_t, NameHash, NameEqual> by_name_;
  void LinkName(std::uint32_t index);
  void UnlinkName(std::uint32_t index);
  const std::uint32_t* FirstNamed(const EntityId& owner, std::string_view name) const;
  template <class F>
  void ForOwner(const EntityId& owner, F&& f) const;
  std::uint64_t next_seq_ = 1;
  std::size_t live_ = 0;
};

}  // namespace eng
