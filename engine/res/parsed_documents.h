#pragma once
// The parsed JSON of content files, kept per runtime by file: a scene or template released
// with its scene and loaded again in the next is not parsed again. The bytes read now are
// compared with those parsed before, so a file that changed is parsed anew.

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/res/json_reader.h"

namespace eng {

class ParsedDocuments {
 public:
  // The document `bytes` of the file at `key` hold; none, with a fault, when they are not
  // valid JSON (faults are not kept: a file that fails fails again, with its fault).
  std::shared_ptr<const nlohmann::json> Parse(const std::string& key, std::string bytes, const FileFaults& faults);

 private:
  struct Entry {
    std::string bytes;
    std::shared_ptr<const nlohmann::json> document;
  };
  std::unordered_map<std::string, Entry> by_file_;
};

}  // namespace eng
