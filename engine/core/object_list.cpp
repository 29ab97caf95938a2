/*
 * Forwards ObjectList's changes to its HoleList and keeps each object's place in its own
 * list_index_.
 */
#include "engine/core/object_list.h"

#include "engine/core/object.h"

namespace eng {

std::size_t ObjectPlaces::Get(const Object* o) const { return o->list_index_; }
// One field per object: adding it to a second list would overwrite the place the first looks up.
void ObjectPlaces::Set(Object* o, std::size_t i) const { o->list_index_ = i; }

void ObjectList::PushBack(Object* o) { list_.PushBack(o); }
void ObjectList::Insert(std::size_t index, Object* o) { list_.Insert(index, o); }
void ObjectList::Remove(Object* o) { list_.Remove(o); }

int ObjectList::IndexOf(const Object* o) const {
  const std::size_t i = list_.IndexOf(o);
  return i == HoleList<Object, ObjectPlaces>::kNone ? -1 : static_cast<int>(i);
}

}  // namespace eng
