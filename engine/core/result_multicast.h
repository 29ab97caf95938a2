#pragma once
// A multicast whose handlers each return a bool: all registered handlers run, in the order
// they were added, and the last one's result is the raise's result; a raise with no handler
// gives false. Registration, removal and re-entrancy follow Multicast.

#include <functional>
#include <utility>

#include "engine/core/multicast.h"

namespace eng {

template <class... Args>
class ResultMulticast {
 public:
  using Handler = std::function<bool(Args...)>;
  using Id = typename Multicast<bool&, Args...>::Id;

  Id Add(Handler handler) {
    if (!handler) return 0;
    return list_.Add([h = std::move(handler)](bool& result, Args... args) { result = h(args...); });
  }
  bool Remove(Id id) { return list_.Remove(id); }
  void Clear() { list_.Clear(); }
  std::size_t Count() const { return list_.Count(); }

  bool Invoke(Args... args) {
    bool result = false;
    list_.Invoke(result, args...);
    return result;
  }

 private:
  Multicast<bool&, Args...> list_;
};

}  // namespace eng
