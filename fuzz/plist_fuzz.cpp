// Property-list bytes (XML or binary) read into values, then walked by the dictionary readers
// with keys taken from what was read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "framework/data/plist_values.h"
#include "framework/utils/yx_utils.h"

namespace {

eng::Runtime& FuzzRuntime() {
  static eng::Runtime* rt = [] {
    auto* runtime = new eng::Runtime();
    runtime->GetLog().SetEcho(false);
    return runtime;
  }();
  return *rt;
}

// Keys along the first entries of nested dictionaries, a few levels down.
std::vector<std::string> FirstKeys(const PlistValue& root) {
  std::vector<std::string> keys;
  const PlistValue* at = &root;
  while (at->is_object() && !at->empty() && keys.size() < 4) {
    keys.push_back(at->begin().key());
    at = &at->begin().value();
  }
  return keys;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzRuntime();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::optional<PlistValue> root = ParsePlist(bytes);
  if (!root) return 0;
  std::vector<std::string> keys = FirstKeys(*root);
  for (std::size_t n = 0; n <= keys.size(); ++n) {
    const std::vector<std::string> prefix(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(n));
    if (YxUtils::ReadDictObjectByKeys(*root, prefix) == nullptr) __builtin_trap();
    (void)YxUtils::ReadDictStringByKeys(*root, prefix);
    (void)YxUtils::ReadDictFloatByKeys(*root, prefix);
    (void)YxUtils::ReadDictIntByKeys(*root, prefix);
  }
  keys.push_back("missing");
  (void)YxUtils::ReadDictObjectByKeys(*root, keys);
  (void)root->dump(-1, ' ', false, PlistValue::error_handler_t::replace);
  return 0;
}
