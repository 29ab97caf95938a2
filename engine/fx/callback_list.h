#pragma once
// Handlers of one event of a component, called in the order they were added. A handler
// may add or remove handlers (added ones wait for the next call; removed ones are not
// called again, also within the current call) or destroy the list's owner (the call then
// ends; the owner checks its own handle before going on).

#include <functional>
#include <memory>
#include <vector>

namespace eng {

template <class... Args>
class CallbackList {
 public:
  using Handler = std::function<void(Args...)>;

  CallbackList() = default;
  CallbackList(const CallbackList&) = delete;
  CallbackList& operator=(const CallbackList&) = delete;
  ~CallbackList() { state_->alive = false; }

  // An id for Remove (never 0).
  int Add(Handler handler) {
    int id = state_->next_id++;
    state_->entries.push_back({id, std::move(handler)});
    return id;
  }
  bool Remove(int id) { return std::erase_if(state_->entries, [id](const Entry& e) { return e.id == id; }) > 0; }
  void RemoveAll() { state_->entries.clear(); }
  std::size_t Size() const { return state_->entries.size(); }

  void Invoke(Args... args) {
    std::shared_ptr<State> state = state_;  // outlives the owner if a handler destroys it
    std::vector<int> ids;
    ids.reserve(state->entries.size());
    for (const Entry& e : state->entries) ids.push_back(e.id);
    for (int id : ids) {
      if (!state->alive) return;
      for (const Entry& e : state->entries) {
        if (e.id != id) continue;
        Handler handler = e.fn;  // a copy: the handler may remove itself
        handler(args...);
        break;
      }
    }
  }

 private:
  struct Entry {
    int id;
    Handler fn;
  };
  struct State {
    std::vector<Entry> entries;
    int next_id = 1;
    bool alive = true;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace eng
