/*
 * Walks the members of a JSON object for the content readers: a lookup records the address of the
 * member it found, and Finish then faults the first member whose address was not recorded. Readers
 * handed the same Fault share it, so the first failure also stops the later lookups.
 */
#include "engine/anim/anim_json.h"

#include <algorithm>

namespace eng::anim_json {

std::string Fault::Text() const {
  if (empty()) return {};
  return (at.empty() ? std::string("/") : at.to_string()) + ": " + message;
}

bool Fail(Fault& error, const Pointer& at, std::string_view message) {
  // An empty message would read as no fault, so a default text takes its place.
  if (error.empty()) error = Fault{at, message.empty() ? std::string("is at fault") : std::string(message)};
  return false;
}

MemberReader::MemberReader(const nlohmann::json& value, Pointer at, Fault& error)
    : at_(std::move(at)), error_(error) {
  if (value.is_object()) {
    object_ = &value;
    found_.reserve(value.size());
  } else {
    Fail(at_, "expected an object");
  }
}

const nlohmann::json* MemberReader::Find(std::string_view key) {
  if (!object_ || !Ok()) return nullptr;
  auto it = object_->find(key);
  if (it == object_->end()) return nullptr;
  found_.push_back(&*it);
  return &*it;
}

const nlohmann::json* MemberReader::Require(std::string_view key) {
  const nlohmann::json* j = Find(key);
  // After an earlier fault Find also gives nullptr; Fail then keeps the older fault.
  if (!j && object_) Fail(At(key), "is missing");
  return j;
}

const nlohmann::json* MemberReader::FindArray(std::string_view key) {
  const nlohmann::json* j = Find(key);
  if (j && !j->is_array()) {
    Fail(At(key), "expected an array");
    return nullptr;
  }
  return j;
}

bool MemberReader::Finish() {
  if (!object_ || !Ok()) return Ok();
  for (auto it = object_->begin(); it != object_->end(); ++it)
    if (std::find(found_.begin(), found_.end(), &*it) == found_.end())
      return Fail(At(it.key()), "is not a known member");
  return true;
}

}  // namespace eng::anim_json
