#pragma once
// A fault found in a content file: the file (relative to the content root), the JSON
// pointer of the value at fault ("" for the whole file) and what is wrong.

#include <string>
#include <vector>

namespace eng {

struct ContentFault {
  std::string file;
  std::string pointer;
  std::string message;
  // "scenes/Main.scene.json#/objects/0/layer: expected a whole number"
  std::string ToString() const;
  friend bool operator==(const ContentFault&, const ContentFault&) = default;
};

// Collects faults; a reader that added any has failed.
class ContentFaults {
 public:
  void Add(std::string file, std::string pointer, std::string message);
  const std::vector<ContentFault>& All() const { return faults_; }
  std::size_t Count() const { return faults_.size(); }
  bool Empty() const { return faults_.empty(); }
  // The faults added since `mark` (a Count() taken earlier).
  std::vector<ContentFault> Since(std::size_t mark) const;

 private:
  std::vector<ContentFault> faults_;
};

}  // namespace eng
