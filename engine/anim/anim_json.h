#pragma once
// Reading animation content (clips, controllers) from JSON. The first fault is kept (the
// JSON pointer of the value at fault and what is wrong with it) and every later read gives
// up, so one bad value yields one clear error instead of a cascade.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_codec.h"

namespace eng::anim_json {

using Pointer = nlohmann::json::json_pointer;

// The first fault of a read; empty while there is none.
struct Fault {
  Pointer at;
  std::string message;

  bool empty() const { return message.empty(); }
  // "<JSON pointer>: <message>", the pointer of the document itself written "/"; empty
  // while there is no fault.
  std::string Text() const;
};

// Keeps the fault in `error` (when none is kept yet); always returns false.
bool Fail(Fault& error, const Pointer& at, std::string_view message);

// The members of one JSON object; unknown members are faults (a misspelt key in content
// must not pass silently).
class MemberReader {
 public:
  MemberReader(const nlohmann::json& value, Pointer at, Fault& error);

  bool Ok() const { return error_.empty(); }
  const Pointer& At() const { return at_; }
  Pointer At(std::string_view key) const { return at_ / std::string(key); }

  // The member or nullptr; either way the key counts as known.
  const nlohmann::json* Find(std::string_view key);
  // As Find, with a fault when the member is absent.
  const nlohmann::json* Require(std::string_view key);
  // Reads a number, bool or text member through FieldCodec; true only when `out` was set.
  template <class T>
  bool Read(std::string_view key, T& out, bool required = false) {
    const nlohmann::json* j = required ? Require(key) : Find(key);
    if (!j || !Ok()) return false;
    std::string message;
    if (FieldCodec<T>::Read(out, *j, context_, message)) return true;
    return anim_json::Fail(error_, At(key), message);  // the pointer is made only for a fault
  }
  template <class T>
  bool ReadValue(const nlohmann::json& j, const Pointer& at, T& out) {
    std::string message;
    if (FieldCodec<T>::Read(out, j, context_, message)) return true;
    return anim_json::Fail(error_, at, message);
  }
  // An array member (absent: no elements); a fault when it is not an array.
  const nlohmann::json* FindArray(std::string_view key);
  // A fault for the first member no Find asked for. Returns Ok().
  bool Finish();
  bool Fail(const Pointer& at, std::string_view message) { return anim_json::Fail(error_, at, message); }

 private:
  const nlohmann::json* object_ = nullptr;
  Pointer at_;
  Fault& error_;
  // The members a Find found: a member asked for by its key is known (a key asked for and
  // absent leaves nothing to check), without a copy of every key asked for.
  std::vector<const nlohmann::json*> found_;
  PlainFieldContext context_;
};

}  // namespace eng::anim_json
