/*
 * Checks outgoing calls against a table of known forms, passes them to the subclass hooks and then
 * shows them to the listener. The public call methods each build a NativeTraffic and go through
 * Dispatch. Messages coming in are queued by Post under a mutex; TakeIncoming empties the queue
 * and shows the listener each message before returning the batch.
 */
#include "engine/platform/native_layer.h"

#include "engine/core/log.h"

namespace eng {

bool NativeLayer::OwnsFolder(const std::filesystem::path&) const { return false; }
namespace {

struct EntryPoint {
  std::string_view class_name;
  std::string_view method;
  bool query;
  bool with_tag;
};

// A call must match a whole row, not just the names: kCoreVoidCallback without a tag, or
// kCoreQuery sent through CallStatic, counts as unknown.
constexpr EntryPoint kEntryPoints[] = {
    {native::kCoreClass, native::kCoreVoid, false, false},
    {native::kCoreClass, native::kCoreQuery, true, false},
    {native::kCoreClass, native::kCoreVoidCallback, false, true},
    {native::kAdClass, native::kAdVoid, false, false},
    {native::kChannelClass, native::kChannelQuery, true, false},
};

}  // namespace

void NativeLayer::CallStatic(std::string_view class_name, std::string_view method, int code,
                             std::string_view param) {
  Dispatch({NativeDirection::Out, std::string(class_name), std::string(method), code,
            std::nullopt, std::string(param), false, std::nullopt},
           false);
}

void NativeLayer::CallStatic(std::string_view class_name, std::string_view method, int code,
                             int tag, std::string_view param) {
  Dispatch({NativeDirection::Out, std::string(class_name), std::string(method), code, tag,
            std::string(param), false, std::nullopt},
           true);
}

std::optional<std::string> NativeLayer::CallStaticString(std::string_view class_name,
                                                         std::string_view method, int code,
                                                         std::string_view param) {
  return Dispatch({NativeDirection::Out, std::string(class_name), std::string(method), code,
                   std::nullopt, std::string(param), true, std::nullopt},
                  false);
}

std::optional<std::string> NativeLayer::Dispatch(NativeTraffic call, bool with_tag) {
  bool known = false;
  for (const auto& entry : kEntryPoints)
    known = known || (entry.class_name == call.class_name && entry.method == call.method &&
                      entry.query == call.query && entry.with_tag == with_tag);
  if (!known) {
    LogError("Native call to " + call.class_name + "." + call.method + " (code " +
             std::to_string(call.code) + "): the native layer offers no such method in that form");
    OnUnknownCall(call);
  } else if (call.query) {
    // Stored in the call itself so that the listener sees the answer too.
    call.answer = OnQuery(call);
  } else {
    OnCall(call);
  }
  // Unknown calls are reported as well; their answer is still nullopt, which is what
  // CallStaticString then returns.
  if (listener_) listener_(call);
  return call.answer;
}

void NativeLayer::Post(std::string_view method, std::string_view text) {
  std::lock_guard lock(incoming_mutex_);
  incoming_.push_back({std::string(method), std::string(text)});
}

std::vector<NativeMessage> NativeLayer::TakeIncoming() {
  std::vector<NativeMessage> taken;
  {
    // The lock ends before the listener runs, so a listener may call Post without deadlock; its
    // message waits for the next take.
    std::lock_guard lock(incoming_mutex_);
    taken.swap(incoming_);
  }
  if (listener_) {
    for (const auto& message : taken) {
      NativeTraffic traffic;
      traffic.dir = NativeDirection::In;
      traffic.method = message.method;
      traffic.param = message.text;
      listener_(traffic);
    }
  }
  return taken;
}

}  // namespace eng
