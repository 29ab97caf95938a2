// Vector texts as native answers and catalogue records give them.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "framework/text/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)YxUtilsText::ParseVector3String(text);
  (void)YxUtilsText::ParseVector2String(text);
  (void)YxUtilsText::ParsePositionString(text);
  (void)YxUtilsText::Md5(text);
  return 0;
}
