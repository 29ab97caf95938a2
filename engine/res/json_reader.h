#pragma once
// Reading content JSON with faults that name the file and the JSON pointer: a whole-file
// parse, and a reader for the members of one object that notices missing, mistyped and
// unknown members.

#include <nlohmann/json.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/res/content_fault.h"

namespace eng {

// A JSON pointer as text ("/objects/0/name"), built a token at a time.
class JsonPointer {
 public:
  JsonPointer() = default;
  JsonPointer operator/(std::string_view key) const;  // escapes '~' and '/'
  JsonPointer operator/(std::size_t index) const;
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// The file a reader works on, and where its faults go.
struct FileFaults {
  std::string file;
  ContentFaults* faults;
  void Add(const JsonPointer& at, std::string message) const { faults->Add(file, at.Text(), std::move(message)); }
};

// Parses `bytes`; a syntax error becomes a fault for the file (with its line and column).
// With `memory`, a document parsed sets it to its JsonMemory (counted as the parse builds it).
std::optional<nlohmann::json> ParseJson(std::string_view bytes, const FileFaults& out, std::size_t* memory = nullptr);
// An estimate of the heap a parsed document holds (for caches that bound their memory).
std::size_t JsonMemory(const nlohmann::json& value);

class JsonObjectReader {
 public:
  // A fault when `value` is not an object (then nothing is found in it).
  JsonObjectReader(const nlohmann::json& value, JsonPointer at, const FileFaults& out, const char* what);

  bool IsObject() const { return object_ != nullptr; }
  const JsonPointer& At() const { return at_; }
  JsonPointer At(std::string_view key) const { return at_ / key; }
  const FileFaults& Faults() const { return out_; }

  // The member, or nullptr when absent; a member asked for is not "unread".
  const nlohmann::json* Find(std::string_view key);
  // As Find, with a fault when the member is absent.
  const nlohmann::json* Require(std::string_view key);
  // Reads the member through FieldCodec<T>; a fault when it is present but does not fit
  // (or is absent and required). True only when `out` was set.
  template <class T>
  bool Read(std::string_view key, T& out, bool required = false) {
    const nlohmann::json* j = required ? Require(key) : Find(key);
    if (!j) return false;
    PlainFieldContext ctx;
    std::string error;
    if (FieldCodec<T>::Read(out, *j, ctx, error)) return true;
    out_.Add(At(key), error);  // the pointer is made only for a fault
    return false;
  }
  // Calls f(key, value) for each member no Find asked for, in key order (keys and values live
  // as long as the document).
  template <class F>
  void ForEachUnread(F f) const;
  // How many members no Find asked for.
  std::size_t UnreadCount() const;
  // A fault for each member no Find asked for.
  void RejectUnknown();

  template <class T>
  static bool ReadValue(const nlohmann::json& j, const JsonPointer& at, T& out, const FileFaults& faults) {
    PlainFieldContext ctx;
    std::string error;
    if (FieldCodec<T>::Read(out, j, ctx, error)) return true;
    faults.Add(at, error);
    return false;
  }

 private:
  const nlohmann::json* object_ = nullptr;
  JsonPointer at_;
  FileFaults out_;
  const char* what_;
  struct Member {
    std::string_view key;
    const nlohmann::json* value;
    bool asked;
  };
  // Content objects have a dozen members at most: a scan of them beats map look-ups, and
  // needs no allocation below the inline count.
  static constexpr std::size_t kInline = 16;
  Member* FindMember(std::string_view key);
  std::array<Member, kInline> inline_{};
  std::vector<Member> more_;
  std::size_t count_ = 0;
};

template <class F>
void JsonObjectReader::ForEachUnread(F f) const {
  for (std::size_t i = 0; i < count_ + more_.size(); ++i) {
    const Member& m = i < count_ ? inline_[i] : more_[i - count_];
    if (!m.asked) f(m.key, *m.value);
  }
}

}  // namespace eng
