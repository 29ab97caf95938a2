#include "engine/core/object_list.h"

#include <algorithm>

#include "engine/core/object.h"

namespace eng {

void ObjectList::PushBack(Object* o) {
  if (holes_ * 2 > items_.size()) Squeeze();
  o->list_index_ = items_.size();
  items_.push_back(o);
}

void ObjectList::Insert(std::size_t index, Object* o) {
  Squeeze();
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), o);
  for (std::size_t i = index; i < items_.size(); ++i) items_[i]->list_index_ = i;
}

void ObjectList::Remove(Object* o) {
  const std::size_t i = o->list_index_;
  if (i >= items_.size() || items_[i] != o) return;
  if (i + 1 == items_.size()) {
    items_.pop_back();
    while (!items_.empty() && items_.back() == nullptr) {
      items_.pop_back();
      --holes_;
    }
    return;
  }
  items_[i] = nullptr;  // squeezed out later, so that a pass over the list goes on undisturbed
  ++holes_;
}

int ObjectList::IndexOf(const Object* o) const {
  Squeeze();
  const std::size_t i = o->list_index_;
  return i < items_.size() && items_[i] == o ? static_cast<int>(i) : -1;
}

void ObjectList::Squeeze() const {
  if (holes_ == 0) return;
  std::size_t kept = 0;
  for (Object* o : items_)
    if (o) {
      o->list_index_ = kept;
      items_[kept++] = o;
    }
  items_.resize(kept);
  holes_ = 0;
}

}  // namespace eng
