#pragma once
// Text as the renderer draws it: fonts loaded once per file, and each (font, text, pixel size)
// rasterised once into a white image with the text's coverage in alpha, tinted at the draw.
// The cache holds at most kMaxEntries pictures and starts afresh when it is full.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/render/font.h"
#include "engine/render/image.h"

namespace eng {

class TextImageCache {
 public:
  static constexpr std::size_t kMaxEntries = 512;

  // The font of that file (empty: the default), or none when it does not load (the error is
  // logged once per file).
  const Font* GetFont(std::string_view path);
  // The picture of the text, valid until the next call; none when the font does not load or
  // nothing is drawn.
  const Image* Get(std::string_view font_path, std::string_view text, int pixel_size);

  std::size_t Size() const { return images_.size(); }

 private:
  using Key = std::tuple<std::string, std::string, int>;
  std::map<std::string, std::optional<Font>, std::less<>> fonts_;
  std::map<Key, Image> images_;
};

}  // namespace eng
