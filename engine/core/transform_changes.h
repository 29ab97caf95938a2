#pragma once
// A count of every change of any transform's local values or of any object's parent, in any
// runtime: a reader that saw the same count before has nothing to look at again.

#include <cstdint>

namespace eng {

std::uint64_t TransformChanges();
void NoteTransformChange();

}  // namespace eng
