/*
 * Formats single faults as text and collects them in the order they are added.
 */
#include "engine/res/content_fault.h"

namespace eng {

std::string ContentFault::ToString() const {
  if (pointer.empty()) return file + ": " + message;
  return file + "#" + pointer + ": " + message;
}

void ContentFaults::Add(std::string file, std::string pointer, std::string message) {
  faults_.push_back(ContentFault{std::move(file), std::move(pointer), std::move(message)});
}

std::vector<ContentFault> ContentFaults::Since(std::size_t mark) const {
  // A mark at the end means nothing new. With three faults, mark 1 gives the last two.
  if (mark >= faults_.size()) return {};
  return std::vector<ContentFault>(faults_.begin() + static_cast<std::ptrdiff_t>(mark), faults_.end());
}

}  // namespace eng
