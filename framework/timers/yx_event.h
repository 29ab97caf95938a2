#pragma once
// A multicast event: handlers run in the order they were added; adding one twice runs it
// twice. Add hands back a token that Remove takes to drop that one registration. A raise
// works on a snapshot, so handlers may add or remove handlers while it runs (the change
// counts from the next raise).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

template <class... Args>
class YxEvent {
 public:
  using Handler = std::function<void(Args...)>;
  using Token = std::uint64_t;

  // An empty handler is not added (token 0).
  Token Add(Handler handler) {
    if (!handler) return 0;
    handlers_.push_back({++last_token_, std::move(handler)});
    return last_token_;
  }
  // False when the token names no registration (already removed, or 0).
  bool Remove(Token token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->token == token) {
        handlers_.erase(it);
        return true;
      }
    return false;
  }
  void Clear() { handlers_.clear(); }

  std::size_t Count() const { return handlers_.size(); }
  bool Empty() const { return handlers_.empty(); }

  // Calls every handler in order; nothing happens without handlers.
  void Raise(Args... args) const {
    if (handlers_.empty()) return;
    if (handlers_.size() == 1) {
      Handler only = handlers_.front().handler;  // a copy: the handler may remove itself
      only(args...);
      return;
    }
    const std::vector<Entry> snapshot = handlers_;
    for (const Entry& entry : snapshot) entry.handler(args...);
  }

 private:
  struct Entry {
    Token token;
    Handler handler;
  };
  std::vector<Entry> handlers_;
  Token last_token_ = 0;
};
