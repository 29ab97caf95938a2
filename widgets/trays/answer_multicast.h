#pragma once
// A multicast whose handlers each return a value: all run in the order they were added and the
// last one's answer is the raise's; with no handler the raise gives the default value.

#include <functional>
#include <utility>

#include "engine/core/multicast.h"

template <class R, class... Args>
class AnswerMulticast {
 public:
  using Handler = std::function<R(Args...)>;
  using Id = typename eng::Multicast<R&, Args...>::Id;

  Id Add(Handler handler) {
    if (!handler) return 0;
    return list_.Add([h = std::move(handler)](R& answer, Args... args) { answer = h(args...); });
  }
  bool Remove(Id id) { return list_.Remove(id); }
  void Clear() { list_.Clear(); }
  std::size_t Count() const { return list_.Count(); }
  R Invoke(Args... args) {
    R answer{};
    list_.Invoke(answer, args...);
    return answer;
  }

 private:
  eng::Multicast<R&, Args...> list_;
};
