/*
 * Loads a scalable font through FreeType and measures or draws UTF-8 text with it. Load fills an
 * Impl that owns the FreeType library and face. Measure and Draw first set the pixel size, then
 * walk the text through the same Layout loop, so kerning and line breaks agree; Draw passes a
 * callback that blends each glyph, Measure an empty one. The size and glyph slot live in the one
 * face, so even these const calls change them.
 */
#include "engine/render/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/render/blend.h"

namespace eng {
namespace {


// Rounds 26.6 fixed point (64 units a pixel) up to whole pixels: 64 gives 1, 65 gives 2.
int CeilPixels(FT_Pos value) { return static_cast<int>((value + 63) >> 6); }

}  // namespace

struct Font::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  std::string path;
  int size = 0;

  Impl() = default;
  Impl(const Impl&) = delete;
  Impl& operator=(const Impl&) = delete;
  // The face goes first, because closing the library also frees its faces. Both may be null when
  // Load gave up early.
  ~Impl() {
    if (face != nullptr) FT_Done_Face(face);
    if (library != nullptr) FT_Done_FreeType(library);
  }

  bool SetSize(int pixel_size) {
    if (!Check(pixel_size >= 1 && pixel_size <= kMaxPixelSize,
               "Font \"" + path + "\": pixel size " + std::to_string(pixel_size) +
                   " is outside 1.." + std::to_string(kMaxPixelSize))) {
      return false;
    }
    // `size` starts at 0, outside the accepted range, so the first call always reaches FreeType;
    // it changes only on success.
    if (pixel_size == size) return true;
    if (!Check(FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixel_size)) == 0,
               "Font \"" + path + "\": cannot use pixel size " + std::to_string(pixel_size))) {
      return false;
    }
    size = pixel_size;
    return true;
  }

  TextExtent LineMetrics() const {
    TextExtent extent;
    extent.ascent = CeilPixels(face->size->metrics.ascender);
    extent.line_height = CeilPixels(face->size->metrics.height);
    return extent;
  }

  // Calls on_glyph(line, pen_x in 26.6 units, glyph slot) for every glyph loaded with `flags`,
  // then returns the extent of the whole text. Glyphs that fail to load are skipped.
  template <typename OnGlyph>
  TextExtent Layout(std::string_view text, FT_Int32 flags, OnGlyph&& on_glyph) const {
    TextExtent extent = LineMetrics();
    // Empty text has no area but still reports the line metrics, whereas a lone newline counts as
    // two lines.
    if (text.empty()) return {0, 0, extent.ascent, extent.line_height};
    int line = 0;
    FT_Pos pen = 0;
    FT_Pos widest = 0;
    FT_UInt previous = 0;
    for (std::size_t i = 0; i < text.size();) {
      const char32_t cp = NextCodePoint(text, i);
      if (cp == U'\n') {
        widest = std::max(widest, pen);
        pen = 0;
        // Glyph 0 means no predecessor, so no kerning is carried across a line break.
        previous = 0;
        ++line;
        continue;
      }
      const FT_UInt glyph = FT_Get_Char_Index(face, cp);
      if (previous != 0 && glyph != 0 && FT_HAS_KERNING(face)) {
        FT_Vector kerning{};
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &kerning) == 0) {
          pen += kerning.x;
        }
      }
      if (FT_Load_Glyph(face, glyph, flags) != 0) continue;
      // The face has one glyph slot, overwritten by the next load, so the callback must finish
      // with it before returning.
      on_glyph(line, pen, face->glyph);
      pen += face->glyph->advance.x;
      previous = glyph;
    }
    // The last line has no newline to record its width, so the final pen is compared here.
    extent.width = CeilPixels(std::max(widest, pen));
    extent.height = (line + 1) * extent.line_height;
    return extent;
  }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Font::Font(Font&&) noexcept = default;
Font& Font::operator=(Font&&) noexcept = default;
Font::~Font() = default;

std::optional<Font> Font::Load(std::string_view path, std::string* error) {
  auto fail = [&](const std::string& reason) -> std::optional<Font> {
    LogError("Cannot load font \"" + std::string(path) + "\": " + reason);
    if (error != nullptr) *error = reason;
    return std::nullopt;
  };
  std::error_code ec;
  if (!std::filesystem::is_regular_file(std::filesystem::path(path), ec)) {
    return fail("no such file");
  }
  auto impl = std::make_unique<Impl>();
  impl->path = std::string(path);
  if (FT_Init_FreeType(&impl->library) != 0) return fail("FreeType did not start");
  if (const FT_Error code = FT_New_Face(impl->library, impl->path.c_str(), 0, &impl->face);
      code != 0) {
    // The destructor tests this pointer, so a failed open must leave it null.
    impl->face = nullptr;
    const char* text = FT_Error_String(code);
    return fail(text != nullptr ? std::string(text) : "FreeType error " + std::to_string(code));
  }
  if (!FT_IS_SCALABLE(impl->face)) return fail("not a scalable font");
  return Font(std::move(impl));
}

const std::string& Font::Path() const { return impl_->path; }

TextExtent Font::Measure(std::string_view utf8, int pixel_size) const {
  if (!impl_->SetSize(pixel_size)) return {};
  return impl_->Layout(utf8, FT_LOAD_DEFAULT, [](int, FT_Pos, FT_GlyphSlot) {});
}

void Font::Draw(Image& target, int x, int y, std::string_view utf8, int pixel_size,
                const Color& color) const {
  if (!impl_->SetSize(pixel_size)) return;
  const TextExtent metrics = impl_->LineMetrics();
  impl_->Layout(utf8, FT_LOAD_RENDER, [&](int line, FT_Pos pen, FT_GlyphSlot slot) {
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.buffer == nullptr) return;
    // Adding 32 rounds the pen to the nearest pixel: 95 units give 1, 96 give 2.
    const int left = x + static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
    const int top = y + line * metrics.line_height + metrics.ascent - slot->bitmap_top;
    const int rows = static_cast<int>(bitmap.rows);
    const int cols = static_cast<int>(bitmap.width);
    // With a negative pitch the top row is last in memory. For 3 rows and pitch -8, `first` is
    // buffer + 16, and adding the pitch per row then walks down the glyph.
    const unsigned char* first =
        bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer - (rows - 1) * bitmap.pitch;
    for (int r = 0; r < rows; ++r) {
      const int ty = top + r;
      if (ty < 0 || ty >= target.Height()) continue;
      const unsigned char* coverage = first + static_cast<std::ptrdiff_t>(r) * bitmap.pitch;
      // Image rows run bottom-up while `ty` counts down from the top: in a target 10 high, ty 0 is
      // row 9.
      const int row = target.Height() - 1 - ty;
      for (int c = 0; c < cols; ++c) {
        const int tx = left + c;
        if (coverage[c] == 0 || tx < 0 || tx >= target.Width()) continue;
        const Color ink(color.r, color.g, color.b, color.a * (coverage[c] / 255.0f));
        target.SetPixel(tx, row, Over(ink, target.GetPixel(tx, row)));
      }
    }
  });
}

Image Font::Render(std::string_view utf8, int pixel_size, const Color& color) const {
  // The image is sized by the advances, so ink reaching past them is clipped by Draw.
  const TextExtent extent = Measure(utf8, pixel_size);
  Image image(extent.width, extent.height, PixelFormat::RGBA8);
  Draw(image, 0, 0, utf8, pixel_size, color);
  return image;
}

}  // namespace eng
