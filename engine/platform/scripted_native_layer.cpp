/*
 * Stands in for the native side by keeping the traffic it receives and replying from a table keyed
 * by action code. Each handler appends to one shared call list, so order holds across calls,
 * queries and unknown methods. Failures gather in a separate list.
 */
#include "engine/platform/scripted_native_layer.h"

#include "engine/core/log.h"
#include "engine/platform/files.h"

namespace eng {

bool ScriptedNativeLayer::OwnsFolder(const std::filesystem::path& folder) const {
  for (const auto& owned : owned_)
    if (IsInsideFolder(owned, folder)) return true;
  return false;
}

void ScriptedNativeLayer::SetAnswer(int code, std::optional<std::string> answer) {
  answers_[code] = std::move(answer);
}

void ScriptedNativeLayer::ClearAnswer(int code) { answers_.erase(code); }

std::vector<NativeTraffic> ScriptedNativeLayer::CallsWithCode(int code) const {
  std::vector<NativeTraffic> found;
  for (const auto& call : calls_)
    if (call.code == code) found.push_back(call);
  return found;
}

void ScriptedNativeLayer::OnCall(const NativeTraffic& call) { calls_.push_back(call); }

std::optional<std::string> ScriptedNativeLayer::OnQuery(const NativeTraffic& call) {
  calls_.push_back(call);
  auto it = answers_.find(call.code);
  // A scripted "no answer" also returns here, so it never counts as a failure in strict mode. The
  // reply is written into the recorded copy too, so the call list shows what was answered.
  if (it != answers_.end()) return calls_.back().answer = it->second;
  if (strict_) {
    failures_.push_back("Unscripted native query " + call.class_name + "." + call.method +
                        " code " + std::to_string(call.code) + " param \"" + call.param + "\"");
    LogError(failures_.back());
  }
  return std::nullopt;
}

// Counts as a failure whether or not strict mode is on.
void ScriptedNativeLayer::OnUnknownCall(const NativeTraffic& call) {
  calls_.push_back(call);
  failures_.push_back("Native call to unknown method " + call.class_name + "." + call.method +
                      " code " + std::to_string(call.code));
}

}  // namespace eng
