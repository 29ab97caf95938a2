#pragma once
// Reading content JSON with faults that name the file and the JSON pointer: a whole-file
// parse, and a reader for the members of one object that notices missing, mistyped and
// unknown members.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/field_codec.h"
#include "engine/res/content_fault.h"

namespace eng {

using JsonPointer = nlohmann::json::json_pointer;

// The file a reader works on, and where its faults go.
struct FileFaults {
  std::string file;
  ContentFaults* faults;
  void Add(const JsonPointer& at, std::string message) const { faults->Add(file, at.to_string(), std::move(message)); }
};

// Parses `bytes`; a syntax error becomes a fault for the file (with its line and column).
std::optional<nlohmann::json> ParseJson(std::string_view bytes, const FileFaults& out);

// A context for plain values (no references to objects).
class PlainFieldContext final : public FieldContext {
 public:
  void DeferObject(const std::string&, std::function<void(Object*)>) override {}
};

class JsonObjectReader {
 public:
  // A fault when `value` is not an object (then nothing is found in it).
  JsonObjectReader(const nlohmann::json& value, JsonPointer at, const FileFaults& out, const char* what);

  bool IsObject() const { return object_ != nullptr; }
  const JsonPointer& At() const { return at_; }
  JsonPointer At(std::string_view key) const { return at_ / std::string(key); }
  const FileFaults& Faults() const { return out_; }

  // The member, or nullptr when absent; either way the key counts as known.
  const nlohmann::json* Find(std::string_view key);
  // As Find, with a fault when the member is absent.
  const nlohmann::json* Require(std::string_view key);
  // Reads the member through FieldCodec<T>; a fault when it is present but does not fit
  // (or is absent and required). True only when `out` was set.
  template <class T>
  bool Read(std::string_view key, T& out, bool required = false) {
    const nlohmann::json* j = required ? Require(key) : Find(key);
    if (!j) return false;
    return ReadValue(*j, At(key), out, out_);
  }
  // Members no Find asked for, in file order.
  std::vector<std::pair<std::string, const nlohmann::json*>> Unread() const;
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
  bool Known(std::string_view key) const;
  const nlohmann::json* object_ = nullptr;
  JsonPointer at_;
  FileFaults out_;
  const char* what_;
  std::vector<std::string> known_;
};

}  // namespace eng
