/*
 * Parses JSON text into a document and reads its objects member by member, reporting faults to a
 * FileFaults with the JSON pointer of the place. A JsonObjectReader lists an object's members
 * once, and Find and Require mark those asked for. Unread and RejectUnknown go by these marks, so
 * they belong after the last read. The reader keeps pointers into the document, which must outlive
 * it.
 */
#include "engine/res/json_reader.h"

#include <algorithm>

#include "engine/core/log_excerpt.h"
#include "engine/core/nesting.h"

namespace eng {

// Escapes character by character, so the '~' of an inserted escape is not escaped again: key
// "a/b~c" appends "/a~1b~0c".
JsonPointer JsonPointer::operator/(std::string_view key) const {
  JsonPointer out;
  out.text_.reserve(text_.size() + key.size() + 1);
  out.text_ = text_;
  out.text_ += '/';
  for (char c : key) {
    if (c == '~')
      out.text_ += "~0";
    else if (c == '/')
      out.text_ += "~1";
    else
      out.text_ += c;
  }
  return out;
}

JsonPointer JsonPointer::operator/(std::size_t index) const {
  JsonPointer out;
  out.text_ = text_ + '/' + std::to_string(index);
  return out;
}

std::optional<nlohmann::json> ParseJson(std::string_view bytes, const FileFaults& out) {
  // Before the parse: the documents are copied and printed by recursion.
  if (JsonNesting(bytes) > kMaxJsonNesting) {
    out.Add(JsonPointer(), "arrays and objects nest deeper than " + std::to_string(kMaxJsonNesting) + " levels");
    return std::nullopt;
  }
  // Only parse errors become a fault and nullopt; any other exception passes through to the
  // caller.
  try {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag; keep line and column.
    std::string text = e.what();
    if (auto close = text.find("] "); text.rfind("[json.exception", 0) == 0 && close != std::string::npos)
      text.erase(0, close + 2);
    out.Add(JsonPointer(), "not valid JSON: " + LogExcerpt(text));
    return std::nullopt;
  }
}

// Leaves out the value's own size, which the container holding it counts; for a whole document the
// caller has to add sizeof(json).
std::size_t JsonMemory(const nlohmann::json& value) {
  // Heap beyond the value itself: the container it points to and what that holds. Strings
  // longer than the short-string buffer own a block; a member is a tree node with its key.
  auto text = [](const std::string& s) { return sizeof(std::string) + (s.size() > 15 ? s.capacity() + 1 : 0); };
  switch (value.type()) {
    case nlohmann::json::value_t::object: {
      std::size_t n = sizeof(nlohmann::json::object_t);
      for (const auto& [key, member] : value.get_ref<const nlohmann::json::object_t&>())
        n += 32 + text(key) + sizeof(nlohmann::json) + JsonMemory(member);
      return n;
    }
    case nlohmann::json::value_t::array: {
      const auto& array = value.get_ref<const nlohmann::json::array_t&>();
      // Counts capacity, not size, because spare slots are allocated too. The slots cover the
      // elements themselves, so the recursion adds only what they own.
      std::size_t n = sizeof(nlohmann::json::array_t) + array.capacity() * sizeof(nlohmann::json);
      for (const nlohmann::json& element : array) n += JsonMemory(element);
      return n;
    }
    case nlohmann::json::value_t::string: return text(value.get_ref<const std::string&>());
    case nlohmann::json::value_t::binary: return sizeof(nlohmann::json::binary_t) + value.get_binary().capacity();
    // Numbers, booleans and null are stored in the value itself and own no heap.
    default: return 0;
  }
}

JsonObjectReader::JsonObjectReader(const nlohmann::json& value, JsonPointer at, const FileFaults& out,
                                   const char* what)
    : at_(std::move(at)), out_(out), what_(what) {
  // A value that is not an object gives this one fault and no members, so later Find calls return
  // nullptr.
  if (!value.is_object()) {
    out_.Add(at_, std::string("expected ") + what + " (a JSON object)");
    return;
  }
  object_ = &value;
  // The first kInline members need no allocation; the rest fit this reserve exactly.
  if (value.size() > kInline) more_.reserve(value.size() - kInline);
  for (auto it = value.begin(); it != value.end(); ++it) {
    Member m{it.key(), &it.value(), false};
    if (count_ < kInline)
      inline_[count_++] = m;
    else
      more_.push_back(m);
  }
}

// The returned pointer stays good because no member is added after construction.
JsonObjectReader::Member* JsonObjectReader::FindMember(std::string_view key) {
  for (std::size_t i = 0; i < count_; ++i)
    if (inline_[i].key == key) return &inline_[i];
  for (Member& m : more_)
    if (m.key == key) return &m;
  return nullptr;
}

// A member holding JSON null is still found: the result is nullptr only when the key is absent.
const nlohmann::json* JsonObjectReader::Find(std::string_view key) {
  Member* m = FindMember(key);
  if (!m) return nullptr;
  m->asked = true;
  return m->value;
}

const nlohmann::json* JsonObjectReader::Require(std::string_view key) {
  const nlohmann::json* j = Find(key);
  // The fault sits at the object, as a missing member has no place of its own. The object_ test
  // avoids a second fault for a value the constructor already rejected.
  if (!j && object_) out_.Add(at_, std::string(what_) + " lacks \"" + std::string(key) + "\"");
  return j;
}

std::vector<std::pair<std::string_view, const nlohmann::json*>> JsonObjectReader::Unread() const {
  std::vector<std::pair<std::string_view, const nlohmann::json*>> out;
  for (std::size_t i = 0; i < count_; ++i)
    if (!inline_[i].asked) out.emplace_back(inline_[i].key, inline_[i].value);
  for (const Member& m : more_)
    if (!m.asked) out.emplace_back(m.key, m.value);
  return out;
}

// Calling this before all optional members have been asked for would report valid ones as unknown.
void JsonObjectReader::RejectUnknown() {
  for (const auto& [key, value] : Unread())
    out_.Add(At(key), std::string(what_) + " has no member \"" + std::string(key) + "\"");
}

}  // namespace eng
