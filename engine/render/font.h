#pragma once
// Text rasterised with FreeType: a UTF-8 string, a pixel size and a colour; '\n' breaks lines.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/color.h"
#include "engine/render/image.h"

namespace eng {

struct TextExtent {
  int width = 0;   // the widest line's advance, in pixels
  int height = 0;  // lines x line height
  int ascent = 0;  // from the top of a line to its baseline
  int line_height = 0;
};

class Font {
 public:
  static constexpr std::string_view kDefaultPath =
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr int kMaxPixelSize = 1024;

  // None, with an error logged naming the file (and in *error when given), when the file is
  // missing or not a font FreeType can read.
  static std::optional<Font> Load(std::string_view path = kDefaultPath,
                                  std::string* error = nullptr);

  Font(Font&&) noexcept;
  Font& operator=(Font&&) noexcept;
  ~Font();

  const std::string& Path() const;

  // A pixel size outside 1..kMaxPixelSize measures as nothing and draws nothing (error logged).
  TextExtent Measure(std::string_view utf8, int pixel_size) const;
  // Blends the text over the target with the top-left corner of its box at (x, y) under the
  // pixel projection (y down from the top); clipped at the border.
  void Draw(Image& target, int x, int y, std::string_view utf8, int pixel_size,
            const Color& color) const;
  // A transparent RGBA8 image of exactly Measure's size holding the text.
  Image Render(std::string_view utf8, int pixel_size, const Color& color) const;

 private:
  struct Impl;
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace eng
