/*
 * Finds what began, lasted or ended by walking two sorted lists side by side: the pairs kept from
 * the last update and those touching now. The trigger flag is part of the key, so a pair that
 * changes kind ends as one and begins as the other.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>
#include <tuple>

#include "engine/physics/collider.h"

namespace eng {
namespace {

auto KeyOf(int ia, int ib, bool trigger) { return std::make_tuple(ia, ib, trigger); }

}  // namespace

// Each collider's object is told of the other's object, and so is the object of its body when that
// is a different one, so a pair gives two to four messages.
void ContactTracker::Emit(const Pair& p, const char* name, std::vector<Message>& out) {
  out.push_back({name, p.oa, p.ob});
  if (!p.ba.IsNull() && !(p.ba == p.oa)) out.push_back({name, p.ba, p.ob});
  out.push_back({name, p.ob, p.oa});
  if (!p.bb.IsNull() && !(p.bb == p.ob)) out.push_back({name, p.bb, p.oa});
}

void ContactTracker::Update(std::vector<detail::ContactPair>& touching, std::vector<Message>& out) {
  auto key = [](const detail::ContactPair& t) { return KeyOf(t.a->InstanceId(), t.b->InstanceId(), t.trigger); };
  std::sort(touching.begin(), touching.end(), [&](const auto& x, const auto& y) { return key(x) < key(y); });
  touching.erase(std::unique(touching.begin(), touching.end(), [&](const auto& x, const auto& y) { return key(x) == key(y); }),
                 touching.end());

  next_.clear();
  later_.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs_.size() || j < touching.size()) {
    const bool has_old = i < pairs_.size(), has_new = j < touching.size();
    const auto old_key = has_old ? KeyOf(pairs_[i].ia, pairs_[i].ib, pairs_[i].trigger) : std::tuple<int, int, bool>{};
    const auto new_key = has_new ? key(touching[j]) : std::tuple<int, int, bool>{};
    // With old pairs (1,2), (3,4) and new pairs (3,4), (5,6), the walk gives exit for (1,2), then
    // stay for (3,4) and enter for (5,6).
    if (has_old && (!has_new || old_key < new_key)) {
      const Pair& p = pairs_[i++];
      // A pair whose collider or object is gone ends quietly.
      if (p.ca.Get() && p.cb.Get() && p.oa.Get() && p.ob.Get())
        Emit(p, p.trigger ? "OnTriggerExit" : "OnCollisionExit", out);
      continue;
    }
    const detail::ContactPair& t = touching[j++];
    Pair p{t.a->InstanceId(), t.b->InstanceId(), t.trigger, Ref<Collider>(t.a), Ref<Collider>(t.b),
           t.a->ObjectRef(), t.b->ObjectRef(), Ref<Object>(t.body_a), Ref<Object>(t.body_b)};
    const bool lasting = has_old && old_key == new_key;
    if (lasting) ++i;
    if (!lasting)
      Emit(p, p.trigger ? "OnTriggerEnter" : "OnCollisionEnter", later_);
    else if (!p.trigger)
      Emit(p, "OnCollisionStay", later_);
    // The pair is stored afresh even when it lasts, so a later exit goes to the bodies of the last
    // step in which it touched.
    next_.push_back(std::move(p));
  }
  out.insert(out.end(), later_.begin(), later_.end());
  pairs_.swap(next_);
}

}  // namespace eng
