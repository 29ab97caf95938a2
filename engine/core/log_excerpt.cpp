#include "engine/core/log_excerpt.h"

namespace eng {

std::string LogExcerpt(std::string_view text) {
  if (text.size() <= kMaxLoggedExcerpt) return std::string(text);
  std::size_t cut = kMaxLoggedExcerpt;
  // Back off continuation bytes, so the cut never halves a character.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "\xE2\x80\xA6 (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace eng
