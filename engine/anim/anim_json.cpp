#include "engine/anim/anim_json.h"

#include <algorithm>

namespace eng::anim_json {

bool Fail(std::string& error, const Pointer& at, std::string_view message) {
  if (error.empty()) error = (at.empty() ? std::string("/") : at.to_string()) + ": " + std::string(message);
  return false;
}

MemberReader::MemberReader(const nlohmann::json& value, Pointer at, std::string& error)
    : at_(std::move(at)), error_(error) {
  if (value.is_object())
    object_ = &value;
  else
    Fail(at_, "expected an object");
}

const nlohmann::json* MemberReader::Find(std::string_view key) {
  known_.emplace_back(key);
  if (!object_ || !Ok()) return nullptr;
  auto it = object_->find(key);
  return it == object_->end() ? nullptr : &*it;
}

const nlohmann::json* MemberReader::Require(std::string_view key) {
  const nlohmann::json* j = Find(key);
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
    if (std::find(known_.begin(), known_.end(), it.key()) == known_.end())
      return Fail(At(it.key()), "is not a known member");
  return true;
}

}  // namespace eng::anim_json
