/*
 * Keeps each parsed document beside the exact bytes it came from, and shares it again as long as
 * the bytes given for its key stay equal.
 */
#include "engine/res/parsed_documents.h"

namespace eng {

std::shared_ptr<const nlohmann::json> ParsedDocuments::Parse(const std::string& key, std::string bytes,
                                                             const FileFaults& faults) {
  if (auto it = by_file_.find(key); it != by_file_.end() && it->second.bytes == bytes) return it->second.document;
  std::optional<nlohmann::json> parsed = ParseJson(bytes, faults);
  if (!parsed) return nullptr;
  auto document = std::make_shared<const nlohmann::json>(std::move(*parsed));
  // Replaces an outdated entry; whoever still holds the old document keeps it alive through their
  // own pointer.
  by_file_.insert_or_assign(key, Entry{std::move(bytes), document});
  return document;
}

}  // namespace eng
