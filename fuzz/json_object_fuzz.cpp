// Text read by the lenient JSON object model as an object and as an array; what reads is
// written back in both layouts and its values are read through the typed getters.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "services/json/json_array.h"
#include "services/json/json_object.h"

namespace {

void Walk(const JSONObject& object) {
  std::string written;
  object.Write(written, 2, 0);
  (void)object.ToString();
  for (const std::string& key : object.GetKeys()) {
    try {
      (void)object.GetString(key);
      (void)object.GetInt(key);
    } catch (const JSONException&) {
    }
    try {
      (void)object.GetFloat(key);
    } catch (const JSONException&) {
    }
    try {
      (void)object.GetBool(key);
    } catch (const JSONException&) {
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every JSONException writes a line; the fuzzer has no use for them.
  eng::Log::Current().SetEcho(false);
  if (!std::freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Walk(JSONObject(text));
  } catch (const JSONException&) {
  } catch (const std::invalid_argument&) {  // a \u escape with non-hexadecimal digits
  }
  try {
    const JSONArray array(text);
    (void)array.ToString(4);
    (void)array.Join(",");
  } catch (const JSONException&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
