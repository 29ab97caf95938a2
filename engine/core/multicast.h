#pragma once
// A list of callbacks raised together, in the order they were added. Adding one twice calls
// it twice; Remove takes away one registration. A raise calls the handlers registered when
// it began that are still registered when their turn comes, so handlers may add or remove
// others (or themselves) safely, and may even destroy the list's owner: the raise then ends.
// Handlers are held by value: one whose component has gone stays registered and callable,
// so it must capture handles, not raw pointers. A list that never had a handler holds no
// memory: components declare many lists and most stay empty.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace eng {

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  Multicast() = default;
  Multicast(const Multicast&) = delete;
  Multicast& operator=(const Multicast&) = delete;
  ~Multicast() {
    if (!state_) return;
    state_->alive = false;
    // The handlers go with the state; one whose captures reach this list as they go finds
    // it empty rather than half destroyed.
    std::shared_ptr<State> state = std::move(state_);
  }

  // Returns an id for Remove (0 for an empty handler, which is not added).
  Id Add(Handler handler) {
    if (!handler) return 0;
    if (!state_) state_ = std::make_shared<State>();
    Id id = state_->next_id++;
    state_->Append({id, std::move(handler), true});
    ++state_->live;
    return id;
  }
  // Removes that registration; false when it is not (or no longer) there.
  bool Remove(Id id) {
    if (!state_) return false;
    for (std::size_t i = 0, n = state_->Size(); i < n; ++i) {
      Entry& e = state_->At(i);
      if (e.live && e.id == id) {
        e.live = false;
        --state_->live;
        std::shared_ptr<State> state = state_;  // the handler's captures may free this list
        state->Compact();
        return true;
      }
    }
    return false;
  }
  void Clear() {
    if (!state_) return;
    for (std::size_t i = 0, n = state_->Size(); i < n; ++i) state_->At(i).live = false;
    state_->live = 0;
    std::shared_ptr<State> state = state_;
    state->Compact();
  }
  std::size_t Count() const { return state_ ? state_->live : 0; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) {
    // The state outlives the owner for the length of the raise. Entries never move while a
    // raise is under way, so handlers added during it never move the one that is running;
    // removed ones are only marked until no raise is under way.
    if (!state_) return;
    std::shared_ptr<State> state = state_;
    const std::size_t n = state->Size();
    ++state->raising;
    for (std::size_t i = 0; i < n && state->alive; ++i) {
      Entry& e = state->At(i);
      if (e.live) e.handler(args...);
    }
    --state->raising;
    state->Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Handler handler;
    bool live;
  };
  // The registrations in order: the first held in the state itself (most lists never get a
  // second), the others in a deque, whose appends move no entry. Only the first is ever
  // unset, and then the others are empty.
  struct State {
    std::optional<Entry> first;
    std::unique_ptr<std::deque<Entry>> rest;
    std::size_t live = 0;
    int raising = 0;
    Id next_id = 1;
    bool alive = true;

    std::size_t Size() const { return first ? 1 + (rest ? rest->size() : 0) : 0; }
    Entry& At(std::size_t i) { return i == 0 ? *first : (*rest)[i - 1]; }
    void Append(Entry entry) {
      if (!first) {
        first.emplace(std::move(entry));
        return;
      }
      if (!rest) rest = std::make_unique<std::deque<Entry>>();
      rest->push_back(std::move(entry));
    }
    void Compact() {
      if (raising > 0 || live == Size()) return;
      // The removed handlers are destroyed first, while every entry stays in place: their
      // captures may reach this list as they go (a handler taking itself away again). Those
      // calls find them gone and change nothing but marks, which the pass takes up too.
      ++raising;
      for (bool again = true; again;) {
        again = false;
        for (std::size_t i = 0; i < Size(); ++i)
          if (Entry& e = At(i); !e.live && e.handler) {
            Handler doomed = std::move(e.handler);
            e.handler = nullptr;
            doomed = nullptr;
            again = true;
          }
      }
      --raising;
      if (rest) std::erase_if(*rest, [](const Entry& e) { return !e.live; });
      if (!first->live) {
        if (rest && !rest->empty()) {
          first = std::move(rest->front());
          rest->pop_front();
        } else {
          first.reset();
        }
      }
    }
  };
  std::shared_ptr<State> state_;  // made by the first Add
};

}  // namespace eng
