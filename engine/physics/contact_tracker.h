#pragma once
// Turns the touching pairs of each physics step into begin / stay / end messages
// (internal to engine/physics; the rules are in physics_world.h).

#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace eng {

class Collider;

namespace detail {

// Two colliders touching in this step; `a` is the one created first.
struct ContactPair {
  Collider* a = nullptr;
  Collider* b = nullptr;
  Object* body_a = nullptr;  // the objects of the bodies they move with, if any
  Object* body_b = nullptr;
  bool trigger = false;
};

}  // namespace detail

class ContactTracker {
 public:
  struct Message {
    const char* name;
    Ref<Object> to;
    Ref<Object> other;
  };

  // Takes this step's pairs (any order, repeats allowed; sorted in place) and appends the
  // messages of the step: first exit for the pairs that ended while both colliders still
  // exist, then enter for new pairs and stay for lasting collision pairs, each in pair
  // order (creation order of the first collider, then of the second).
  void Update(std::vector<detail::ContactPair>& touching, std::vector<Message>& out);
  std::size_t PairCount() const { return pairs_.size(); }

 private:
  struct Pair {
    int ia, ib;
    bool trigger;
    Ref<Collider> ca, cb;
    Ref<Object> oa, ob, ba, bb;
  };
  static void Emit(const Pair& p, const char* name, std::vector<Message>& out);
  std::vector<Pair> pairs_;  // sorted by (ia, ib, trigger)
  std::vector<Pair> next_;
  std::vector<Message> later_;
};

}  // namespace eng
