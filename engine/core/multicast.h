#pragma once
// A list of callbacks raised together, in the order they were added. Adding one twice calls
// it twice; Remove takes away one registration. A raise calls the handlers registered when
// it began, so handlers may add or remove others (or themselves) safely. Handlers are held
// by value: one whose component has gone stays registered and callable, so it must capture
// handles, not raw pointers.

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace eng {

template <class... Args>
class Multicast {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint32_t;

  // Returns an id for Remove (0 for an empty handler, which is not added).
  Id Add(Handler handler) {
    if (!handler) return 0;
    Id id = next_id_++;
    entries_.push_back({id, std::move(handler), true});
    ++live_;
    return id;
  }
  // Removes that registration; false when it is not (or no longer) there.
  bool Remove(Id id) {
    for (auto& e : entries_)
      if (e.live && e.id == id) {
        e.live = false;
        --live_;
        Compact();
        return true;
      }
    return false;
  }
  void Clear() {
    for (auto& e : entries_) e.live = false;
    live_ = 0;
    Compact();
  }
  std::size_t Count() const { return live_; }
  bool Empty() const { return live_ == 0; }

  void Invoke(Args... args) {
    // Entries live in a deque, so handlers added during the raise never move the one that
    // is running; removed ones are only marked until no raise is under way.
    const std::size_t n = entries_.size();
    ++raising_;
    for (std::size_t i = 0; i < n; ++i)
      if (entries_[i].live) entries_[i].handler(args...);
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    Id id;
    Handler handler;
    bool live;
  };
  void Compact() {
    if (raising_ > 0 || live_ == entries_.size()) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }
  std::deque<Entry> entries_;
  std::size_t live_ = 0;
  int raising_ = 0;
  Id next_id_ = 1;
};

}  // namespace eng
