#include "engine/res/json_reader.h"

#include <algorithm>

namespace eng {

std::optional<nlohmann::json> ParseJson(std::string_view bytes, const FileFaults& out) {
  try {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
    std::string text = e.what();
    if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      text.erase(0, close + 2);
    out.Add(JsonPointer(), "not valid JSON: " + text);
    return std::nullopt;
  }
}

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, JsonPointer at, const FileFaults& out,
                                   const char* what)
    : at_(std::move(at)), out_(out), what_(what) {
  if (value.is_object())
    object_ = &value;
  else
    out_.Add(at_, std::string("expected ") + what + " (a JSON object)");
}

bool JsonObjectReader::Known(std::string_view key) const {
  return std::find(known_.begin(), known_.end(), key) != known_.end();
}

const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
  if (!Known(key)) known_.emplace_back(key);
  if (!object_) return nullptr;
  auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

const nlohmann::json* JsonObjectReader::Require(std::string_view key) {
  const nlohmann::json* j = Find(key);
  if (!j && object_) out_.Add(at_, std::string(what_) + " lacks \"" + std::string(key) + "\"");
  return j;
}

std::vector<std::pair<std::string, const nlohmann::json*>> JsonObjectReader::Unread() const {
  std::vector<std::pair<std::string, const nlohmann::json*>> out;
  if (!object_) return out;
  for (auto it = object_->begin(); it != object_->end(); ++it)
    if (!Known(it.key())) out.emplace_back(it.key(), &it.value());
  return out;
}

void JsonObjectReader::RejectUnknown() {
  for (const auto& [key, value] : Unread())
    out_.Add(At(key), std::string(what_) + " has no member \"" + key + "\"");
}

}  // namespace eng
